# The Debian package (cpack -G DEB, run by scripts/package): the installed layout under /usr,
# its library dependencies computed from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorrel")
set(CPACK_PACKAGE_CONTACT "Quorrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Prints one picture on one sheet of paper at the position and size you set")
set(CPACK_PACKAGE_DESCRIPTION
  "Lunavell (Japanese user interface) prints one picture on one sheet of paper, placed and
sized in millimetres, with a preview of the printer's paper. BMP, GIF and JPEG pictures open
directly; PNG, TIFF and WebP through the bundled import plug-ins.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries do not link but the program needs at run time: Qt's window-system
# plug-ins; and, recommended, Qt's Japanese translation and fonts for the Japanese texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk")
include(CPack)
