# The Debian package (cpack -G DEB, run by scripts/package): the installed layout under /usr,
# its library dependencies computed from the binaries by dpkg-shlibdeps, stripped binaries
# (no separate debug-symbol package), and the Debian documents: copyright, changelog and lintian's overrides, each explained.
set(QUORREL_MAINTAINER "Quorrel developers <maintainers@users.noreply.c-seed-c8594532.example>"
  CACHE STRING "The Debian package's Maintainer field: a name and a mail address")
set(QUORREL_DEBIAN_REVISION 1 CACHE STRING "The Debian revision of the package's version")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUORREL_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR "Quorrel")
set(CPACK_PACKAGE_CONTACT "${QUORREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "prints one picture on one sheet of paper at the position and size you set")
# The extended description's lines stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Lunavell (Japanese user interface) prints one picture on one sheet of paper,
placed and sized in millimetres, with a preview of the printer's paper. BMP,
GIF and JPEG pictures open directly; PNG, TIFF and WebP through the bundled
import plug-ins. The command quorrel-print prints with the same rules from
the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The folders the package makes are 0755 whatever the builder's umask (Debian 13 gives users
# 002, which would make them group-writable); files get their modes from install().
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# What the binaries do not link but the program needs at run time on a minimal system: libcups,
# which the program loads when it first speaks to the print scheduler; Qt's window-system
# plug-ins (X11's is in libqt6gui6, which the binaries link); a font with Japanese glyphs for
# every label; and Qt's Japanese translation for the dialogs' texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libcups2, qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk | fonts-japanese-gothic")
# The program folder /usr/lib/quorrel holds Rendlet.so, which CPack takes for a library of
# the linker's search path and calls ldconfig for; nothing links it, so the package goes
# without those maintainer scripts.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_without_ldconfig.cmake)

set(quorrel_debian_docs ${CMAKE_BINARY_DIR}/debian-docs)
file(MAKE_DIRECTORY ${quorrel_debian_docs})
add_custom_command(OUTPUT ${quorrel_debian_docs}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/debian/changelog
          ${quorrel_debian_docs}/changelog.Debian
  COMMAND ${QUORREL_GZIP} -9nf ${quorrel_debian_docs}/changelog.Debian
  DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog
  COMMENT "Compressing the Debian changelog"
  VERBATIM)
add_custom_target(quorrel_debian_changelog ALL DEPENDS ${quorrel_debian_docs}/changelog.Debian.gz)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright
              ${quorrel_debian_docs}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorrel)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quorrel)
include(CPack)
