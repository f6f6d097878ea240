# The program in the desktop's menus and software centres: the desktop entry, the icon in every size the icon
# theme uses and the AppStream metainfo, installed under <prefix>/share.
include(GNUInstallDirs)

set(ALMANEST_APP_ID example.almanest.Almanest)
set(ALMANEST_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/desktop)

# The metainfo names the release it describes: the project's version and its release date.
configure_file(${ALMANEST_DESKTOP_DIR}/${ALMANEST_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/desktop/${ALMANEST_APP_ID}.metainfo.xml @ONLY)

install(FILES ${ALMANEST_DESKTOP_DIR}/${ALMANEST_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${ALMANEST_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ALMANEST_DESKTOP_DIR}/icons/almanest.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${ALMANEST_DESKTOP_DIR}/icons/${size}x${size}/almanest.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
