# make package: the Debian package velmaroon_<version>_amd64.deb, made by CPack from the
# install rules of cmake/Install.cmake, installed under /usr. The version is the one of
# project() in the top CMakeLists.txt, as everywhere else.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmaroon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_CONTACT "Velmaroon-ontwikkelaars <ontwikkelaars@velmaroon.nl>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELMAROON_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "astrology program with a Dutch user interface")
# The long description under that summary; CPack indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmaroon computes natal charts (the planets, three hypothetical bodies, the
lunar nodes, Ascendant, MC, East Point, Vertex, the part of fortune and the
house cusps in nine systems, tropical or sidereal) and shows them as a text
report, a chart wheel, tables of aspects and elements, midpoints and
harmonics. It compares two persons and times events with progressions,
solar-arc directions and solar and lunar returns, and prints every view or
writes it as a PDF file. An atlas of the world gives the coordinates and the
legal time of a birth place.

The package holds the program and velmaroon-cli, its command-line companion,
which computes the same charts for scripts and draws the views into PNG, PDF
and SVG files.")
# The libraries the programs link are found by dpkg-shlibdeps; the rest is what they need at
# run time besides: the toolkit's window-system plugins, a font for the dialogs and the
# toolkit's own Dutch texts, the zone files, the Swiss Ephemeris and its ephemeris files, and
# the CUPS client library of the print dialog.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, fonts-dejavu-core, qt6-translations-l10n, tzdata, libswe2.0, swe-basic-data, libcups2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
include(CPack)
