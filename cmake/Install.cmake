# Installation as a desktop program: the binary, the desktop entry, the AppStream metainfo and
# the program icon in the hicolor theme; and a Debian package through CPack.
include(GNUInstallDirs)

install(TARGETS pixane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/Pixane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/com.example.Pixane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Theme icons are the drawn 16 and 32 pixel images enlarged by whole factors with nearest-neighbour
# sampling, so they stay crisp (the icon file holds the 16 pixel image first, then the 32): 16 <- 16, 32 <- 32, 48 <- 16 x 3, 128 <- 32 x 4, 256 <- 32 x 8.
set(PIXANE_ICON_SOURCE ${CMAKE_SOURCE_DIR}/resources/MAINICON.ico)
find_program(MAGICK_CONVERT convert)
if(EXISTS ${PIXANE_ICON_SOURCE} AND MAGICK_CONVERT)
  set(icon_outputs)
  foreach(icon "16;16;100" "32;32;100" "48;16;300" "128;32;400" "256;32;800")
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
set(CPACK_PACKAGE_CONTACT "Pixane developers <feedback@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Picture slide show for JPEG, bitmap, icon and metafile pictures")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
