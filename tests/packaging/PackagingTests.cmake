# The desktop files checked by their own standard tools, and the Debian package built, linted,
# installed into a fresh root and run there. Included by cmake/Install.cmake.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)

add_test(NAME desktop_entry
         COMMAND ${DESKTOP_FILE_VALIDATE} ${SMUDGE_PACKAGING_DIR}/${SMUDGE_APP_ID}.desktop)
add_test(NAME metainfo
         COMMAND ${CMAKE_COMMAND} -DAPPSTREAMCLI=${APPSTREAMCLI}
                 -DMETAINFO=${SMUDGE_STAGING_DIR}/${SMUDGE_APP_ID}.metainfo.xml
                 -DCHANGELOG=${SMUDGE_PACKAGING_DIR}/changelog -DVERSION=${PROJECT_VERSION}
                 -P ${CMAKE_SOURCE_DIR}/tests/packaging/CheckMetainfo.cmake)

# The package holds the stripped plain build; a sanitizer build is never shipped, so it is not
# packaged either (and the packaging takes its time once is enough).
if(NOT SMUDGE_SANITIZE)
    find_program(LINTIAN lintian REQUIRED)
    add_test(NAME package
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/check_package.sh ${CMAKE_BINARY_DIR}
                     ${CMAKE_BINARY_DIR}/tests/packaging/package ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR}/tests/packaging/installed_tour.txt)
    set_tests_properties(package PROPERTIES TIMEOUT 900 RUN_SERIAL ON)
endif()
