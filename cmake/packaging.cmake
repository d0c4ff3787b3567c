# The Debian package of the three programs: `cpack -G DEB` in a build folder, or
# scripts/package.sh, which builds one with the distribution's hardening flags.
if(WIN32)
  return()
endif()
include(GNUInstallDirs)

set(KELVARA_PACKAGE_MAINTAINER "Kelvara Lehrmittel <info@kelvara.de>" CACHE STRING
    "Maintainer field of the Debian package")

# Debian wants its copyright and changelog in the package's doc folder, the changelog
# compressed reproducibly (no name, no time stamp).
find_program(KELVARA_GZIP gzip)
if(KELVARA_GZIP)
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${KELVARA_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
  add_custom_target(kelvara_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvara)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvara)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvara Lehrmittel")
set(CPACK_PACKAGE_CONTACT "${KELVARA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measure, record and control with a classroom interface box")
set(CPACK_PACKAGE_DESCRIPTION
    "Turbo Kelvara 2000 is for teachers and students who connect a small\n"
    "measurement-and-control interface box (CompuLAB, SIOS, Zelle, RS-Box, Camface,\n"
    "C-Control) to a PC: it shows the box's inputs on needle meters and lamps,\n"
    "switches its outputs, records the inputs on three chart recorders and runs\n"
    "small programs of German statements. Without a box it runs on simulated\n"
    "inputs. Everything the user sees is German.\n"
    "\n"
    "The package holds the window (kelvara), the same functions from a terminal\n"
    "(kelvara-cli) and an emulated box for trying it without hardware\n"
    "(kelvara-box).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KELVARA_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found through the binaries: the fonts the layout names, and Qt's German dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
