# The ends of the About box's two links. The defaults are placeholders: a distributor sets the
# real ones, e.g. -DPIXANE_FEEDBACK_ADDRESS=pixane@example.org
# -DPIXANE_VERSION_PAGE_URL=https://example.org/pixane/versions/

set(PIXANE_FEEDBACK_ADDRESS "feedback@example.com" CACHE STRING
  "E-mail address that the About box's feedback link writes to")
set(PIXANE_VERSION_PAGE_URL "https://www.example.com/pixane/versions/" CACHE STRING
  "Web folder, ending in /, of the version pages that the About box links to")

foreach(option PIXANE_FEEDBACK_ADDRESS PIXANE_VERSION_PAGE_URL)
  # Each goes into a C string as it stands.
  if("${${option}}" STREQUAL "" OR "${${option}}" MATCHES "[\"\\\\\n]")
    message(FATAL_ERROR "${option} must be a non-empty text without quotes, backslashes or line ends")
  endif()
endforeach()
if(NOT PIXANE_VERSION_PAGE_URL MATCHES "/$")
  message(FATAL_ERROR "PIXANE_VERSION_PAGE_URL must end in \"/\", got ${PIXANE_VERSION_PAGE_URL}")
endif()

configure_file(${CMAKE_SOURCE_DIR}/about/AboutLinks.h.in
  ${CMAKE_BINARY_DIR}/generated/about/AboutLinks.h @ONLY)
target_include_directories(pixane_program PUBLIC ${CMAKE_BINARY_DIR}/generated)
