# The desktop files and man pages, in every language, checked by their own standard tools, and
# the Debian package built, linted, installed into a fresh root and run there. Included by
# cmake/Install.cmake.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
find_program(LEXGROG lexgrog REQUIRED)

# The translations: complete catalogues, templates that match their English sources, and the
# files built from them accepted by the tools that read them.
add_test(NAME packaging_catalogues COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/check_catalogues.sh ${CMAKE_SOURCE_DIR})
add_test(NAME packaging_templates COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/check_templates.sh ${CMAKE_SOURCE_DIR})
add_test(NAME desktop_entry
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/check_desktop_entry.sh ${SMUDGE_DESKTOP_ENTRY}
                 ${SMUDGE_PACKAGING_LANGUAGES})
add_test(NAME man_pages
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/check_man_pages.sh ${CMAKE_SOURCE_DIR}
                 ${SMUDGE_STAGING_DIR}/man ${SMUDGE_MAN_LANGUAGES})
add_test(NAME metainfo
         COMMAND ${CMAKE_COMMAND} -DAPPSTREAMCLI=${APPSTREAMCLI} -DMETAINFO=${SMUDGE_METAINFO}
                 "-DLANGUAGES=${SMUDGE_PACKAGING_LANGUAGES}"
                 -DCHANGELOG=${SMUDGE_PACKAGING_DIR}/changelog -DVERSION=${PROJECT_VERSION}
                 -P ${CMAKE_SOURCE_DIR}/tests/packaging/CheckMetainfo.cmake)

# The package holds the stripped plain build; a sanitizer build is never shipped, so it is not
# packaged either (and the packaging takes its time once is enough).
if(NOT SMUDGE_SANITIZE)
    find_program(LINTIAN lintian REQUIRED)
    string(JOIN " " package_languages ${SMUDGE_PACKAGING_LANGUAGES})
    string(JOIN " " package_man_languages ${SMUDGE_MAN_LANGUAGES})
    add_test(NAME package
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/check_package.sh ${CMAKE_BINARY_DIR}
                     ${CMAKE_BINARY_DIR}/tests/packaging/package ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR}/tests/packaging/installed_tour.txt
                     "${package_languages}" "${package_man_languages}")
    set_tests_properties(package PROPERTIES TIMEOUT 900 RUN_SERIAL ON)
endif()
