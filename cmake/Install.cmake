# make install: the two programs, the desktop entry, the icon in the hicolor theme, the
# AppStream metainfo (what a software centre shows), the manual pages in English and Dutch
# and the copyright file, under CMAKE_INSTALL_PREFIX (/usr/local by default, /usr in the
# Debian package of cmake/Package.cmake), where the desktop's menu and man find them.
include(GNUInstallDirs)
set(resources ${PROJECT_SOURCE_DIR}/src/app/resources)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

# The one web address of the project: the homepage of the package and the software centre,
# and the folder where docs/screenshots is published for the software centre to show (AppStream
# takes screenshots by URL only, never from the package).
set(VELMAROON_HOMEPAGE "https://velmaroon.nl" CACHE STRING "The project's web address")
set(VELMAROON_SCREENSHOTS_URL "${VELMAROON_HOMEPAGE}/screenshots" CACHE STRING
  "Where the pictures of docs/screenshots are published")
# The day the version of project() was released: the metainfo's release, the date of the
# manual pages. packaging/changelog, the Debian changelog, has an entry for every version.
set(VELMAROON_RELEASE_DATE 2027-01-04)

foreach(program velmaroon velmaroon-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${resources}/velmaroon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${resources}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

configure_file(${packaging}/nl.velmaroon.velmaroon.metainfo.xml.in
  ${generated}/nl.velmaroon.velmaroon.metainfo.xml @ONLY)
install(FILES ${generated}/nl.velmaroon.velmaroon.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog go in compressed (gzip -n: no name or time in the header,
# so that the same sources give the same package).
set(pages man/velmaroon.1 man/velmaroon-cli.1 man/nl/velmaroon.1 man/nl/velmaroon-cli.1)
foreach(page ${pages})
  configure_file(${packaging}/${page}.in ${generated}/${page} @ONLY)
endforeach()
configure_file(${packaging}/changelog ${generated}/changelog COPYONLY)
set(compressed)
foreach(page ${pages} changelog)
  add_custom_command(OUTPUT ${generated}/${page}.gz
    COMMAND gzip -9nkf ${generated}/${page}
    DEPENDS ${generated}/${page}
    COMMENT "Compressing ${page}")
  list(APPEND compressed ${generated}/${page}.gz)
endforeach()

# The copyright file: the sources of the data and their licences, with the program's own
# licence (LICENSE) written out in it, as Debian keeps no copy of the AGPL to refer to.
# Without LICENSE the file names the licence and where its text is found.
set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set(copyright_sources ${packaging}/copyright ${packaging}/make_copyright.cmake)
if(EXISTS ${license_file})
  list(APPEND copyright_sources ${license_file})
endif()
add_custom_command(OUTPUT ${generated}/copyright
  COMMAND ${CMAKE_COMMAND} -DHEAD=${packaging}/copyright -DLICENSE=${license_file}
          -DOUTPUT=${generated}/copyright -P ${packaging}/make_copyright.cmake
  DEPENDS ${copyright_sources}
  COMMENT "Writing the copyright file")
add_custom_target(velmaroon_package_files ALL DEPENDS ${compressed} ${generated}/copyright)

install(FILES ${generated}/man/velmaroon.1.gz ${generated}/man/velmaroon-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/man/nl/velmaroon.1.gz ${generated}/man/nl/velmaroon-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/nl/man1)
install(FILES ${generated}/copyright ${generated}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmaroon)
