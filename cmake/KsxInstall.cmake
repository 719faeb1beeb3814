# Installing the program (`cmake --install build [--prefix DIR]`) and packaging it (`cpack` in the
# build folder makes a .deb). The program, its libraries, its loadable modules and every file it
# reads at run time go into one folder, <prefix>/lib/kestrix, as they lie in build/bin: the program
# finds them beside itself wherever that folder is (the tree is relocatable). <prefix>/bin holds
# links to the programs; the desktop entry, the file types, the icon and the manual page go where
# the desktop and man look for them.
include(GNUInstallDirs)
set(KSX_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/kestrix)

set(KSX_INSTALLED_PROGRAMS ksx13 ksx13ge)
set(KSX_INSTALLED_LIBRARIES Ksx13Zul Ksx13IO Ksx13Tab Ksx13Ged ksx_draw ksx_compound ksx_bus)
if(TARGET ksx_qt)
  list(APPEND KSX_INSTALLED_LIBRARIES ksx_qt)
endif()
# Installed programs and libraries find the libraries beside them, as in the build folder.
set_target_properties(${KSX_INSTALLED_PROGRAMS} ${KSX_INSTALLED_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${KSX_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${KSX_INSTALL_DIR})
install(TARGETS ${KSX_INSTALLED_LIBRARIES} LIBRARY DESTINATION ${KSX_INSTALL_DIR})
install(FILES ${KSX_BIN_DIR}/KSX13.STR ${KSX_BIN_DIR}/KSX13RD.CMD ${KSX_BIN_DIR}/KSX13HLP.IDX
              ${KSX_BIN_DIR}/KSX13HLP.SYN ${KSX_BIN_DIR}/KSX13HLP.BK ${KSX_BIN_DIR}/KSX13.DLG
              ${KSX_BIN_DIR}/KSX13.INX ${KSX_BIN_DIR}/KSX13FF.DES ${KSX_BIN_DIR}/KSX13PB.DES
              ${KSX_BIN_DIR}/KSX13TG.DES
        DESTINATION ${KSX_INSTALL_DIR})
install(DIRECTORY ${KSX_BIN_DIR}/MACROS DESTINATION ${KSX_INSTALL_DIR})

# <prefix>/bin/ksx13 and ksx13ge: relative links, so that the tree can move as a whole.
foreach(program ${KSX_INSTALLED_PROGRAMS})
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
         \"\${CMAKE_INSTALL_PREFIX}/${KSX_INSTALL_DIR}/${program}\")
    message(STATUS \"Linking: \${bin}/${program} -> \${target}\")
    file(CREATE_LINK \"\${target}\" \"\${bin}/${program}\" SYMBOLIC)
  ")
endforeach()

# The desktop: the menu entry that opens the program's files, their types (by extension and by
# content) and the icon. Debian's shared-mime-info and desktop-file-utils update their caches
# when a package installs these; after `cmake --install` into a prefix of one's own, run
# update-mime-database <prefix>/share/mime.
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/kestrix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/kestrix.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/kestrix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/share/man/man1/ksx13.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Who makes the package (its Maintainer field and the changelog's signature line).
set(KSX_PACKAGE_CONTACT "Kestrix developers <kestrix@kestrix.invalid>"
    CACHE STRING "The name and mail address the .deb names as its maintainer")
# The package's documentation folder: the copyright notice and the changelog (gzip -9n), which a
# Debian package holds. The changelog's date is SOURCE_DATE_EPOCH's when it is set, so that a
# build of the same sources gives the same package.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP KSX_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
else()
  string(TIMESTAMP KSX_PACKAGE_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
endif()
set(KSX_PACKAGE_DOC_DIR ${CMAKE_BINARY_DIR}/share/doc/kestrix)
configure_file(${CMAKE_SOURCE_DIR}/resources/package/changelog.in ${KSX_PACKAGE_DOC_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${KSX_PACKAGE_DOC_DIR}/changelog.gz
  COMMAND ${KSX_GZIP} -9nkf ${KSX_PACKAGE_DOC_DIR}/changelog
  DEPENDS ${KSX_PACKAGE_DOC_DIR}/changelog
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(ksx_package_changelog ALL DEPENDS ${KSX_PACKAGE_DOC_DIR}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/resources/package/copyright ${KSX_PACKAGE_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrix)

# The .deb: its dependencies are the Debian packages whose libraries the programs and modules
# load (dpkg-shlibdeps finds them), with the line editor, ODBC's driver manager and xdg-open,
# which are loaded or started by name, recommended.
set(CPACK_PACKAGE_NAME kestrix)
set(CPACK_PACKAGE_VENDOR "Kestrix")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Statistical analysis: worksheets, statistics, graphs, designed experiments")
set(CPACK_PACKAGE_CONTACT "${KSX_PACKAGE_CONTACT}")
# The long description (cpack puts the summary above it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kestrix keeps data in worksheets and analyses it with commands typed at its
session prompt or chosen from its menus: descriptive statistics, tests,
regression, analysis of variance, time series, quality control charts,
multivariate methods, graphs, and the design and analysis of experiments.
Work is kept in project and worksheet files; scripts of commands run at
the console without a display.")
# The programs and libraries are installed without their symbols, as a Debian package holds them.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolbar's pictures are drawn by Qt's SVG plugin, which no library links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreadline8, unixodbc, xdg-utils, fonts-liberation2")
include(CPack)
