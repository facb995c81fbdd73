# The Debian package (scripts/package: `cpack -G DEB`). It holds what `cmake --install`
# installs (cmake/install.cmake), under /usr, stripped; its dependencies are computed by
# dpkg-shlibdeps from the libraries the programs link, never kept by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME defuse)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The defuse developers")
set(CPACK_PACKAGE_CONTACT "The defuse developers <defuse@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D bomb-defusal game")
set(CPACK_PACKAGE_DESCRIPTION
    "Bombs appear one after another, each with instruction cards that name the modules to\n"
    "solve: cut the wire of a colour, flip the switch with a label, hold a button until its\n"
    "ring fills, before the clock runs out. Sixteen levels ship with the game; past them\n"
    "levels are drawn at random.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game's own libraries are private (lib/defuse, found through $ORIGIN): dpkg-shlibdeps
# resolves them inside the package and lists no dependency for them; they declare no shlibs.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# The documentation folder every Debian package has: the copyright (with the terms of the
# fonts it carries) and the changelog, compressed as Debian keeps it.
file(READ ${PROJECT_SOURCE_DIR}/packaging/copyright.in defuse_copyright)
file(READ /usr/share/doc/fonts-dejavu-core/copyright defuse_font_copyright)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright "${defuse_copyright}${defuse_font_copyright}")
find_program(GZIP_PROGRAM gzip REQUIRED)
execute_process(COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_SOURCE_DIR}/packaging/changelog)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(CPack)
