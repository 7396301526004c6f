# What `cmake --install` lays out under the prefix, and the Debian package made from it (`cpack -G DEB`).
# An installed NUV reads its own files from share/nuv; the user's settings and collection live in the
# user's XDG folders (platform/applocations).
include(GNUInstallDirs)

set(NUV_APP_ID org.example.nuv)
set(NUV_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/nuv)
# A pristine sample collection for the package: the one in bin/Data is the developer's to change.
set(NUV_STAGE_DIR ${CMAKE_BINARY_DIR}/share/nuv)

add_custom_target(nuv_install_files ALL
    COMMAND nuv-seed ${NUV_STAGE_DIR}
    DEPENDS nuv-seed
    COMMENT "Sample collection and export templates for installing in ${NUV_STAGE_DIR}"
    VERBATIM)

install(TARGETS nuv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${NUV_STAGE_DIR}/dummy-export-I.mdb ${NUV_STAGE_DIR}/dummy-export-S.mdb DESTINATION ${NUV_SHARE_DIR})
install(FILES ${NUV_STAGE_DIR}/Data/vessa.mdb ${NUV_STAGE_DIR}/Data/sample-supplement.mdb
    DESTINATION ${NUV_SHARE_DIR}/Data)
install(FILES ${NUV_BIN_DIR}/NUV.HLP DESTINATION ${NUV_SHARE_DIR} OPTIONAL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/pictures/ DESTINATION ${NUV_SHARE_DIR}/pictures)

set(desktop ${PROJECT_SOURCE_DIR}/data/desktop)
install(FILES ${desktop}/${NUV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${NUV_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/${NUV_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME ${NUV_APP_ID}.xml)
install(FILES ${desktop}/icons/${NUV_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
    install(FILES ${desktop}/icons/${NUV_APP_ID}-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${NUV_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME nuv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "NUV")
set(CPACK_PACKAGE_CONTACT "NUV <support@nuv.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keep and search a collection of sermon illustrations and sermons")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the X11 platform plugin, the JPEG and SVG image
# plugins, the report font and the icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6, fonts-liberation2, adwaita-icon-theme")
include(CPack)
