# Everything the game needs outside the build folder: its version header, its run-time files, the
# desktop entry, icons, AppStream metadata and manual page, their install rules, the Debian package
# (scripts/package) and the checks of what gets installed.
include(GNUInstallDirs)

set(CARROM_APP_ID "org.example.carrom" CACHE STRING
    "Reverse-DNS id of the desktop entry and AppStream component (the project's own domain once it has one)")
set(CARROM_HOMEPAGE "https://carrom.example.org" CACHE STRING
    "The project's web page; the AppStream screenshot is published there as screenshot.png")
set(CARROM_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Where the build finds the DejaVu faces the game ships with")
set(CARROM_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(CARROM_STAGE ${CMAKE_BINARY_DIR}/packaging)
string(TIMESTAMP CARROM_RELEASE_DATE "%Y-%m-%d" UTC)

# --- version: the project's, and `git describe` where the source is a checkout ---
set(CARROM_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/CarromVersion.h)
add_custom_target(carrom_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${CARROM_VERSION_HEADER}
          -DVERSION=${PROJECT_VERSION} -P ${CARROM_PACKAGING}/Version.cmake
  BYPRODUCTS ${CARROM_VERSION_HEADER}
  VERBATIM)
add_dependencies(carrom_app carrom_version)
target_include_directories(carrom_app PRIVATE ${CMAKE_BINARY_DIR}/generated)

# --- run-time files: staged in build/share/carrom, where build/carrom finds them too ---
# The game draws its text with two DejaVu faces; it carries its own copies (and their licence) so an
# install runs wherever it lands, with or without the system's font packages.
set(CARROM_DATA_STAGE ${CMAKE_BINARY_DIR}/share/carrom)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(EXISTS ${CARROM_FONT_DIR}/${face})
    configure_file(${CARROM_FONT_DIR}/${face} ${CARROM_DATA_STAGE}/fonts/${face} COPYONLY)
  else()
    message(WARNING "${CARROM_FONT_DIR}/${face} not found (Debian: fonts-dejavu-core); "
                    "the game will look for the system's copy at run time")
  endif()
endforeach()
if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
  configure_file(/usr/share/doc/fonts-dejavu-core/copyright ${CARROM_DATA_STAGE}/fonts/LICENSE COPYONLY)
endif()
file(MAKE_DIRECTORY ${CARROM_DATA_STAGE})
install(DIRECTORY ${CARROM_DATA_STAGE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/carrom)
install(TARGETS carrom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# --- desktop entry, AppStream metadata, manual page ---
configure_file(${CARROM_PACKAGING}/carrom.desktop.in ${CARROM_STAGE}/${CARROM_APP_ID}.desktop @ONLY)
configure_file(${CARROM_PACKAGING}/carrom.metainfo.xml.in ${CARROM_STAGE}/${CARROM_APP_ID}.metainfo.xml @ONLY)
configure_file(${CARROM_PACKAGING}/carrom.6.in ${CARROM_STAGE}/carrom.6 @ONLY)
install(FILES ${CARROM_STAGE}/${CARROM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CARROM_STAGE}/${CARROM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CARROM_STAGE}/carrom.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# --- icons: the SVG, and PNGs of the usual sizes rendered from it ---
install(FILES ${CARROM_PACKAGING}/carrom.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: the icons are rendered with it (Debian: librsvg2-bin, which scripts/setup installs)")
endif()
set(icons "")
foreach(size 16 32 48 64 128 256)
  set(png ${CARROM_STAGE}/icons/${size}x${size}/carrom.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CARROM_STAGE}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CARROM_PACKAGING}/carrom.svg
    DEPENDS ${CARROM_PACKAGING}/carrom.svg VERBATIM)
  list(APPEND icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The window's own icon, for window managers that do not look the desktop entry up.
add_custom_command(OUTPUT ${CARROM_DATA_STAGE}/carrom.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CARROM_STAGE}/icons/128x128/carrom.png ${CARROM_DATA_STAGE}/carrom.png
  DEPENDS ${CARROM_STAGE}/icons/128x128/carrom.png VERBATIM)
add_custom_target(carrom_icons ALL DEPENDS ${icons} ${CARROM_DATA_STAGE}/carrom.png)
# Whatever builds the game builds its run-time files, so build/carrom always finds them.
add_dependencies(carrom carrom_icons)

# --- the AppStream screenshot: the game itself, a few seconds into an easy match ---
set(CARROM_SCREENSHOT ${CARROM_STAGE}/screenshot.png)
add_custom_command(OUTPUT ${CARROM_SCREENSHOT}
  COMMAND ${CARROM_PACKAGING}/make-screenshot $<TARGET_FILE:carrom> ${CARROM_SCREENSHOT}
  DEPENDS carrom ${CARROM_PACKAGING}/make-screenshot
  COMMENT "Screenshot of a match for the AppStream metadata" VERBATIM)
add_custom_target(carrom_screenshot ALL DEPENDS ${CARROM_SCREENSHOT})
install(FILES ${CARROM_SCREENSHOT} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- the Debian package (scripts/package) ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME carrom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Carrom developers")
set(CPACK_PACKAGE_CONTACT "The Carrom developers <carrom@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-size carrom board against the computer or online")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "real-size carrom board against the computer or online
 Flick the striker and pocket your pieces on a real-size carrom board with real
 physics: against the computer (easy mode shows an aiming line, hard mode does
 not), or in online rooms of two or four players.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CARROM_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The linked libraries come from dpkg-shlibdeps; OpenGL is opened at run time through libepoxy, so
# no library of ours names it and it is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
# A window needs a GL driver; the "ssh" tunnel runs OpenSSH's client; the sign-up page opens through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, openssh-client, xdg-utils")
include(CPack)

# --- checks of the installed tree: installed into build/test-install, then validated ---
if(CARROM_TESTS)
  set(tree ${CMAKE_BINARY_DIR}/test-install)
  add_test(NAME packaging_install
    COMMAND ${CMAKE_COMMAND} -DTREE=${tree} -DBUILD=${CMAKE_BINARY_DIR} -P ${CARROM_PACKAGING}/InstallTree.cmake)
  set_tests_properties(packaging_install PROPERTIES FIXTURES_SETUP carrom_installed LABELS packaging)
  add_test(NAME packaging_desktop_entry
    COMMAND desktop-file-validate ${tree}/${CMAKE_INSTALL_DATADIR}/applications/${CARROM_APP_ID}.desktop)
  add_test(NAME packaging_appstream
    COMMAND appstreamcli validate --no-net --pedantic ${tree}/${CMAKE_INSTALL_DATADIR}/metainfo/${CARROM_APP_ID}.metainfo.xml)
  add_test(NAME packaging_installed_game
    COMMAND ${CARROM_PACKAGING}/check-installed ${tree} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}
            ${CMAKE_INSTALL_MANDIR} ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR}/README.md)
  set_tests_properties(packaging_desktop_entry packaging_appstream packaging_installed_game PROPERTIES
    FIXTURES_REQUIRED carrom_installed LABELS packaging SKIP_RETURN_CODE 77)
endif()
