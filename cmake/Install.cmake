# Installs Smudge as a desktop app (GNUInstallDirs): bin/smudge, the assets under share/smudge,
# the menu entry, the icon in the hicolor theme, the software-centre metainfo, the man pages, each
# in every language of po/;
# with the share server, its binary and its systemd unit. The Debian package is made from the
# same install by CPack (scripts/package). Included once the top CMakeLists.txt is done.
include(GNUInstallDirs)

set(SMUDGE_APP_ID com.smudgery.smudge)
set(SMUDGE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/smudge)
set(SMUDGE_DOC_DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/smudge)
set(SMUDGE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(SMUDGE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(SMUDGE_STAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The installed app finds its assets by this path from its own folder, wherever the tree lands.
file(RELATIVE_PATH smudge_installed_assets ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/smudge)
target_compile_definitions(smudge_assets PRIVATE SMUDGE_INSTALLED_ASSETS="${smudge_installed_assets}")

# The icon's PNG sizes, rendered from its drawing by librsvg.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)
set(icon_svg ${CMAKE_SOURCE_DIR}/assets/art/icon/${SMUDGE_APP_ID}.svg)
set(icon_pngs "")
foreach(size ${SMUDGE_ICON_SIZES})
    set(png ${SMUDGE_STAGING_DIR}/icons/${size}x${size}/${SMUDGE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${SMUDGE_STAGING_DIR}/icons/${size}x${size}
                       COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg}
                       DEPENDS ${icon_svg} VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages and the changelog go compressed, reproducibly (no name or time in the gzip header).
set(gzipped "")
foreach(file smudge.1 smudge-share-server.1 changelog)
    add_custom_command(OUTPUT ${SMUDGE_STAGING_DIR}/${file}.gz
                       COMMAND ${GZIP} -9nc ${SMUDGE_PACKAGING_DIR}/${file} > ${SMUDGE_STAGING_DIR}/${file}.gz
                       DEPENDS ${SMUDGE_PACKAGING_DIR}/${file})
    list(APPEND gzipped ${SMUDGE_STAGING_DIR}/${file}.gz)
endforeach()
add_custom_target(smudge_desktop_files ALL DEPENDS ${icon_pngs} ${gzipped})

include(${CMAKE_SOURCE_DIR}/cmake/TranslatedPackaging.cmake)

install(TARGETS smudge RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SMUDGE_DATA_DESTINATION} PATTERN README.md EXCLUDE)
install(FILES ${SMUDGE_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SMUDGE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${SMUDGE_STAGING_DIR}/smudge.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(lang ${SMUDGE_MAN_LANGUAGES})
    install(FILES ${SMUDGE_STAGING_DIR}/man/${lang}/smudge.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
endforeach()
install(FILES ${SMUDGE_PACKAGING_DIR}/copyright DESTINATION ${SMUDGE_DOC_DESTINATION})
install(FILES ${SMUDGE_STAGING_DIR}/changelog.gz DESTINATION ${SMUDGE_DOC_DESTINATION})

if(TARGET smudge-share-server)
    install(TARGETS smudge-share-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${SMUDGE_STAGING_DIR}/smudge-share-server.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    foreach(lang ${SMUDGE_MAN_LANGUAGES})
        install(FILES ${SMUDGE_STAGING_DIR}/man/${lang}/smudge-share-server.1.gz
                DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
    endforeach()
    # The unit names the binary and the settings file by absolute paths, known only when the
    # install runs (cmake --install --prefix, or CPack's /usr): it is written then.
    install(CODE "
        set(template \"${SMUDGE_PACKAGING_DIR}/smudge-share-server.service.in\")
        set(default_file \"${SMUDGE_PACKAGING_DIR}/smudge-share-server.default\")
        set(socket_file \"${SMUDGE_PACKAGING_DIR}/smudge-share-server.socket\")
        set(bindir \"${CMAKE_INSTALL_BINDIR}\")
        set(staging \"${SMUDGE_STAGING_DIR}\")
        include(\"${CMAKE_SOURCE_DIR}/cmake/InstallService.cmake\")
    ")
endif()

include(${CMAKE_SOURCE_DIR}/cmake/Package.cmake)
include(${CMAKE_SOURCE_DIR}/tests/packaging/PackagingTests.cmake)
