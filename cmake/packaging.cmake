# The Debian package (scripts/package: `cpack -G DEB`). It holds what `cmake --install`
# installs (cmake/install.cmake), under /usr, stripped; its dependencies are computed by
# dpkg-shlibdeps from the libraries the programs link, never kept by hand.
# Installing and packaging build nothing themselves (scripts/package builds first): a package
# made from a built tree, as its test makes one, never rebuilds the tree.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME defuse)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The defuse developers")
# No mailbox is published yet: the reserved ".invalid" domain says so without pretending one.
set(CPACK_PACKAGE_CONTACT "The defuse developers <developers@defuse.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D bomb-defusal game")
# The long description: lines under 80 characters (Debian's rule).
set(CPACK_PACKAGE_DESCRIPTION "Bombs come one after another, each with instruction cards naming the
modules to solve: cut the wire of a colour, flip the switch with a
label, hold a button until its ring fills, before the clock runs out.
Sixteen levels ship with the game, and past them levels are drawn at
random.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian keeps the programs of its "games" section in /usr/games; this one installs to bin/
# like any program (the same layout as `cmake --install`), so its section is "misc".
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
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
