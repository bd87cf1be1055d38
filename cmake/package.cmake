# package.cmake: the Debian package of the Linux build, made by CPack's DEB generator from what
# `cmake --install` puts in place (the deb preset: `cmake --workflow --preset deb`). The deb preset
# installs the program where Debian keeps games, /usr/games, with /usr/bin/puzzle pointing there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slide-puzzle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Picture Puzzle developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture sliding puzzle with a Japanese interface")
set(CPACK_PACKAGE_CONTACT "The Picture Puzzle developers <puzzle@slidepuzzle.github.io>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is worked out from the program's libraries (dpkg-shlibdeps); no font is needed, as the
# program brings its own. Wayland sessions run it natively with Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_PACKAGE_DESCRIPTION "A photograph of a stone palace is cut into twelve tiles, one is taken away,
and the board is scrambled. Slide the tiles back with the arrow keys or the
mouse until the picture is whole again; the whole photograph stands beside
the board to go by.

The game speaks Japanese and brings its own font for its texts. It runs on
X11 and on Wayland.")
include(CPack)
