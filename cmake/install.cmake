# Installing the game (cmake --install) and packing it for Debian (cpack -G DEB).
include(GNUInstallDirs)

# The icon, drawn by the game's own card renderer at build time.
add_executable(gemdraw_icon ${CMAKE_SOURCE_DIR}/tools/icon/make_icon.cpp)
target_compile_options(gemdraw_icon PRIVATE ${GEM_WARNINGS})
target_link_libraries(gemdraw_icon PRIVATE gemcore ZLIB::ZLIB)
set(GEM_ICON_SIZES 32 48 64 128 256)
set(GEM_ICON_FILES "")
foreach(size ${GEM_ICON_SIZES})
  list(APPEND GEM_ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}/gemdraw.png)
endforeach()
add_custom_command(
  OUTPUT ${GEM_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:gemdraw_icon> ${CMAKE_BINARY_DIR}/icons
  DEPENDS gemdraw_icon
  COMMENT "Drawing the icon"
  VERBATIM)
add_custom_target(gemdraw_icons ALL DEPENDS ${GEM_ICON_FILES})

install(TARGETS gemdraw RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/GEMDRAW.HLP ${CMAKE_SOURCE_DIR}/data/GEMDRAW.INF
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gemdraw)
# The manual page goes in compressed, as Debian's policy asks (gzip -9n: no
# name or time in the header, so the same page gives the same file).
find_program(GEM_GZIP gzip)
if(GEM_GZIP)
  set(GEM_MAN_PAGE ${CMAKE_BINARY_DIR}/man/gemdraw.6.gz)
  add_custom_command(
    OUTPUT ${GEM_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/gemdraw.6 ${CMAKE_BINARY_DIR}/man/gemdraw.6
    COMMAND ${GEM_GZIP} -9nf ${CMAKE_BINARY_DIR}/man/gemdraw.6
    DEPENDS ${CMAKE_SOURCE_DIR}/data/gemdraw.6
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_target(gemdraw_man_page ALL DEPENDS ${GEM_MAN_PAGE})
else()
  set(GEM_MAN_PAGE ${CMAKE_SOURCE_DIR}/data/gemdraw.6)
endif()
install(FILES ${GEM_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/data/gemdraw.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/gemdraw.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME invalid.cattailhollow.gemdraw.metainfo.xml)
foreach(size ${GEM_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/gemdraw.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# A Debian package keeps its terms in share/doc/PACKAGE/copyright: the
# licence, then the third-party notices.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE GEM_LICENSE_TEXT)
file(READ ${CMAKE_SOURCE_DIR}/docs/FONTS.md GEM_FONTS_TEXT)
file(WRITE ${CMAKE_BINARY_DIR}/copyright "${GEM_LICENSE_TEXT}\n${GEM_FONTS_TEXT}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/docs/FONTS.md)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/KEPT.md ${CMAKE_SOURCE_DIR}/docs/FONTS.md
              ${CMAKE_SOURCE_DIR}/docs/STRATEGY.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gemdraw)

# cpack -G DEB in the build tree: a package for /usr, its dependencies read
# from the shared libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gemdraw)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Cattail Hollow Games")
set(CPACK_PACKAGE_CONTACT "Cattail Hollow Games <games@cattailhollow.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Marsh Gem video poker: five card draw with one joker wild")
# The extended description, one string (separate strings would be joined
# with ';'): CPack puts the summary above it and a space before each line.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Five card draw poker against the machine, with one joker wild in a pack\n"
       "of 53 cards: a text table in any terminal and a 16-colour graphics table\n"
       "in a window of its own, adjustable payoffs and a strategy tester.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)
