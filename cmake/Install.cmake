# make install: the program, its desktop entry and its icon in the hicolor theme,
# where the desktop's menu finds them (under CMAKE_INSTALL_PREFIX, /usr/local by default).
include(GNUInstallDirs)
set(resources ${PROJECT_SOURCE_DIR}/src/app/resources)
if(TARGET velmaroon)
  install(TARGETS velmaroon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${resources}/velmaroon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${resources}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
