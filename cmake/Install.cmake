# Installation as a desktop program: the binary, the desktop entry, the AppStream metainfo, the
# program icon in the hicolor theme, the manual page and the package's copyright and changelog;
# and a Debian package through CPack.
include(GNUInstallDirs)
include(CheckPIESupported)

# Optimised builds are the ones that get installed: they carry the hardening a distribution gives
# its own programs (checked string and memory calls, stack protection, read-only relocations bound
# at start, a position-independent executable). Sanitizer and fuzz builds keep their own flags.
if(NOT PIXANE_SANITIZE AND NOT PIXANE_FUZZ)
  check_pie_supported(LANGUAGES C CXX)
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  foreach(target IN ITEMS pixane_base pixane_pictures pixane_platform pixane_resources pixane_about
      pixane_show pixane_selection pixane_app pixane)
    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${target} PRIVATE
      "$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong;-fstack-clash-protection>")
  endforeach()
  target_link_options(pixane PRIVATE "$<${optimised}:LINKER:-z,relro,-z,now>")
endif()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS pixane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/Pixane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/generated/resources/com.example.pixane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page and the changelog go compressed, without a name or time in the gzip header, so
# that two builds of one source give the same files.
set(compressed_outputs)
foreach(doc "pixane.1;${CMAKE_INSTALL_MANDIR}/man1" "changelog;${CMAKE_INSTALL_DOCDIR}")
  list(GET doc 0 name)
  list(GET doc 1 destination)
  set(plain ${CMAKE_BINARY_DIR}/packaging/${name})
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/${name} ${plain}
    COMMAND gzip -9nf ${plain}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${name} VERBATIM)
  list(APPEND compressed_outputs ${plain}.gz)
  install(FILES ${plain}.gz DESTINATION ${destination})
endforeach()
add_custom_target(pixane_docs ALL DEPENDS ${compressed_outputs})

# Theme icons are the drawn 16 and 32 pixel images enlarged by whole factors with nearest-neighbour
# sampling, so they stay crisp (the icon file holds the 16 pixel image first, then the 32): 16 <- 16, 32 <- 32, 48 <- 16 x 3, 64 <- 32 x 2, 128 <- 32 x 4, 256 <- 32 x 8.
set(PIXANE_ICON_SOURCE ${CMAKE_SOURCE_DIR}/resources/MAINICON.ico)
find_program(MAGICK_CONVERT convert)
if(EXISTS ${PIXANE_ICON_SOURCE} AND MAGICK_CONVERT)
  set(icon_outputs)
  foreach(icon "16;16;100" "32;32;100" "48;16;300" "64;32;200" "128;32;400" "256;32;800")
    list(GET icon 0 size)
    list(GET icon 1 from)
    list(GET icon 2 percent)
    set(out ${CMAKE_BINARY_DIR}/icons/${size}x${size}/pixane.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${MAGICK_CONVERT} "${PIXANE_ICON_SOURCE}[$<IF:$<EQUAL:${from},16>,0,1>]"
              -sample ${percent}% -strip PNG32:${out}
      DEPENDS ${PIXANE_ICON_SOURCE} VERBATIM)
    list(APPEND icon_outputs ${out})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(pixane_icons ALL DEPENDS ${icon_outputs})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pixane developers <${PIXANE_FEEDBACK_ADDRESS}>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PIXANE_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slide show for JPEG, bitmap, icon and metafile pictures")
set(CPACK_PACKAGE_DESCRIPTION
"Pixane shows a list of pictures one at a time on a black full-screen window.
You browse your folders, put JPEG, Windows bitmap and metafile (EMF and
placeable WMF) pictures into a slide list and start the show; slide lists
can be saved to text files and opened again, and those may name icons too.

The show can repeat, shrink large pictures to the screen and move on by
itself every 0 to 360 seconds; Space and the Right arrow move on, Esc leaves.
The next picture is always loaded while the current one is on screen.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface is drawn with Liberation Sans, its counts with Nimbus Sans Narrow (without them
# labels are cut); Qt's libraries leave their X11 plugin to a Recommends, and without it the
# program cannot open a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-urw-base35, qt6-qpa-plugins")
# The stand-in for the Calibri face of metafile text; xdg-open for the About box's links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-crosextra-carlito, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
