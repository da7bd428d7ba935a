# The Debian package, made by CPack from the install (scripts/package). Its dependencies on
# libraries come from dpkg-shlibdeps; only what the app loads by name at run time is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME smudge)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Smudge team <smudge@smudgery.example>")
set(CPACK_PACKAGE_VENDOR "The Smudge team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "painting app for children of three to seven")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://smudgery.example/smudge/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The children's font: the app falls back to another, but its letters are the ones early readers know.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika")
# CPack puts the summary above as the synopsis and indents these lines; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Smudge lets a child paint in the manner of five painters: a face built from
cut-out parts, drip painting, a photo turned into a poster to colour in,
flowers around a vase, and free drawing on blank paper. Every change can be
stepped back; pictures are saved in a gallery and, behind a parental gate,
shared on the web. It speaks Spanish, English, French, German, Italian,
Brazilian Portuguese and Catalan, following the desktop's language.")
if(TARGET smudge-share-server)
    string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "

The package also holds smudge-share-server, the web service that receives
shared pictures, as a systemd unit that is not enabled by default.")
    configure_file(${SMUDGE_PACKAGING_DIR}/conffiles ${SMUDGE_STAGING_DIR}/control/conffiles COPYONLY)
    foreach(script postinst prerm postrm)
        file(COPY ${SMUDGE_PACKAGING_DIR}/${script} DESTINATION ${SMUDGE_STAGING_DIR}/control
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endforeach()
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
        ${SMUDGE_STAGING_DIR}/control/conffiles ${SMUDGE_STAGING_DIR}/control/postinst
        ${SMUDGE_STAGING_DIR}/control/prerm ${SMUDGE_STAGING_DIR}/control/postrm)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)
