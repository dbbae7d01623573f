# The program's addresses, all in one place: the ends of the About box's two links, and the home
# page that the metainfo (with its screenshots below it) and the Debian package name. The
# defaults are placeholders: a distributor sets the real ones, e.g.
# -DPIXANE_FEEDBACK_ADDRESS=pixane@example.org
# -DPIXANE_VERSION_PAGE_URL=https://example.org/pixane/versions/
# -DPIXANE_HOMEPAGE_URL=https://example.org/pixane/

set(PIXANE_FEEDBACK_ADDRESS "feedback@example.com" CACHE STRING
  "E-mail address that the About box's feedback link writes to")
set(PIXANE_VERSION_PAGE_URL "https://www.example.com/pixane/versions/" CACHE STRING
  "Web folder, ending in /, of the version pages that the About box links to")
set(PIXANE_HOMEPAGE_URL "https://www.example.com/pixane/" CACHE STRING
  "Home page, ending in /, named by the metainfo and the package; the screenshots are under its docs/")

foreach(option PIXANE_FEEDBACK_ADDRESS PIXANE_VERSION_PAGE_URL PIXANE_HOMEPAGE_URL)
  # Each goes into a C string as it stands.
  if("${${option}}" STREQUAL "" OR "${${option}}" MATCHES "[\"\\\\\n]")
    message(FATAL_ERROR "${option} must be a non-empty text without quotes, backslashes or line ends")
  endif()
endforeach()
foreach(option PIXANE_VERSION_PAGE_URL PIXANE_HOMEPAGE_URL)
  if(NOT ${option} MATCHES "/$")
    message(FATAL_ERROR "${option} must end in \"/\", got ${${option}}")
  endif()
endforeach()
# The metainfo is XML: the home page goes in as a text without markup.
if(PIXANE_HOMEPAGE_URL MATCHES "[<>&']")
  message(FATAL_ERROR "PIXANE_HOMEPAGE_URL must not hold <, >, & or ', got ${PIXANE_HOMEPAGE_URL}")
endif()

configure_file(${CMAKE_SOURCE_DIR}/about/AboutLinks.h.in
  ${CMAKE_BINARY_DIR}/generated/about/AboutLinks.h @ONLY)
target_include_directories(pixane_about PUBLIC ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/resources/com.example.pixane.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/generated/resources/com.example.pixane.metainfo.xml @ONLY)
