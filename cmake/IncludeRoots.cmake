# Includes are written from the checkout's root ("pictures/TPicture.h"), but no target sees the
# whole checkout: each folder gets a root of its own in the build, holding a link to that folder
# alone, and a library hands its root on to what links it. A layer thus sees its own folder and
# those of the libraries it links, and an include of a layer above it does not compile.
function(pixane_include_root target scope folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# A static library of every source below folder, its root handed on, linked as the rest says.
function(pixane_layer target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  add_library(${target} STATIC ${sources})
  pixane_include_root(${target} PUBLIC ${folder})
  target_link_libraries(${target} ${ARGN})
endfunction()
