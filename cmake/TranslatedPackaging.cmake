# The desktop entry, the software centre's page and the man pages in every language: English
# sources in packaging/, their translations in po/packaging (merged by msgfmt) and po/man (by
# po4a, which writes a page only when its translation is complete). Included by cmake/Install.cmake,
# which installs what this leaves in the staging folder.
find_program(MSGFMT msgfmt REQUIRED)
find_program(PO4A po4a REQUIRED)

set(packaging_po_dir ${CMAKE_SOURCE_DIR}/po/packaging)
file(STRINGS ${packaging_po_dir}/LINGUAS SMUDGE_PACKAGING_LANGUAGES REGEX "^[^#]")
set(packaging_catalogues "")
foreach(lang ${SMUDGE_PACKAGING_LANGUAGES})
    list(APPEND packaging_catalogues ${packaging_po_dir}/${lang}.po)
endforeach()

set(SMUDGE_DESKTOP_ENTRY ${SMUDGE_STAGING_DIR}/${SMUDGE_APP_ID}.desktop)
add_custom_command(OUTPUT ${SMUDGE_DESKTOP_ENTRY}
                   COMMAND ${MSGFMT} --desktop --template=${SMUDGE_PACKAGING_DIR}/${SMUDGE_APP_ID}.desktop.in
                           -d ${packaging_po_dir} -o ${SMUDGE_DESKTOP_ENTRY}
                   DEPENDS ${SMUDGE_PACKAGING_DIR}/${SMUDGE_APP_ID}.desktop.in ${packaging_po_dir}/LINGUAS
                           ${packaging_catalogues}
                   VERBATIM)

# The metainfo says whether this build sends usage data: only with an analytics collector. The
# filled-in English page keeps its name's ending, by which msgfmt finds the rules of its texts.
if(SMUDGE_ANALYTICS_COLLECTOR)
    set(SMUDGE_OARS_SOCIAL_INFO moderate)
else()
    set(SMUDGE_OARS_SOCIAL_INFO none)
endif()
set(metainfo_english ${SMUDGE_STAGING_DIR}/english/${SMUDGE_APP_ID}.metainfo.xml)
configure_file(${SMUDGE_PACKAGING_DIR}/${SMUDGE_APP_ID}.metainfo.xml.in ${metainfo_english} @ONLY)
set(SMUDGE_METAINFO ${SMUDGE_STAGING_DIR}/${SMUDGE_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${SMUDGE_METAINFO}
                   COMMAND ${MSGFMT} --xml --template=${metainfo_english} -d ${packaging_po_dir} -o ${SMUDGE_METAINFO}
                   DEPENDS ${metainfo_english} ${packaging_po_dir}/LINGUAS ${packaging_catalogues}
                   VERBATIM)

# The man pages' languages are the ones po4a's configuration names.
set(man_po_dir ${CMAKE_SOURCE_DIR}/po/man)
file(STRINGS ${man_po_dir}/po4a.cfg man_langs_line REGEX "^\\[po4a_langs\\]")
string(REGEX REPLACE "^\\[po4a_langs\\] *" "" man_langs "${man_langs_line}")
separate_arguments(SMUDGE_MAN_LANGUAGES UNIX_COMMAND "${man_langs}")
set(man_pages smudge.1 smudge-share-server.1)
set(man_sources "")
set(man_translated "")
set(man_gzipped "")
foreach(page ${man_pages})
    list(APPEND man_sources ${SMUDGE_PACKAGING_DIR}/${page})
endforeach()
foreach(lang ${SMUDGE_MAN_LANGUAGES})
    list(APPEND man_catalogues ${man_po_dir}/${lang}.po)
    foreach(page ${man_pages})
        list(APPEND man_translated ${SMUDGE_STAGING_DIR}/man/${lang}/${page})
        list(APPEND man_gzipped ${SMUDGE_STAGING_DIR}/man/${lang}/${page}.gz)
    endforeach()
endforeach()
add_custom_command(OUTPUT ${man_translated}
                   COMMAND ${PO4A} --no-update --force --srcdir ${CMAKE_SOURCE_DIR} --destdir ${SMUDGE_STAGING_DIR}
                           ${man_po_dir}/po4a.cfg
                   DEPENDS ${man_po_dir}/po4a.cfg ${man_catalogues} ${man_sources}
                   VERBATIM)
# A page below po4a's threshold is not written: its compression fails the build, naming it.
foreach(translated ${man_translated})
    add_custom_command(OUTPUT ${translated}.gz
                       COMMAND ${GZIP} -9nc ${translated} > ${translated}.gz
                       DEPENDS ${translated})
endforeach()

add_custom_target(smudge_translated_packaging ALL DEPENDS ${SMUDGE_DESKTOP_ENTRY} ${SMUDGE_METAINFO} ${man_gzipped})
