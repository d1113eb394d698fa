# What `cmake --install` puts where (prefixes follow GNUInstallDirs): the two programs in
# bin/, and under share/ the desktop entry, the icon (SVG and the hicolor PNGs that
# brodex-icon draws), the AppStream metainfo and the man pages.
include(GNUInstallDirs)

set(BRODEX_APP_ID org.brodex.BrodexSQL)

install(TARGETS brodex-sql brodex-alias RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/${BRODEX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/${BRODEX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILES_MATCHING PATTERN "*.png")
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/${BRODEX_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/man/brodex-sql.1 ${CMAKE_SOURCE_DIR}/man/brodex-alias.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
