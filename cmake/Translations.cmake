# The app's catalogues: each language of po/LINGUAS is built from po/LANG.po into
# locale/LANG/LC_MESSAGES/smudge.mo of the build tree, where the app run from the build tree finds
# it, and installed under share/locale, where the installed app finds it beside its executable.
include(GNUInstallDirs)
find_program(MSGFMT msgfmt REQUIRED)

set(SMUDGE_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS linguas_lines REGEX "^[^#]")
string(REGEX MATCHALL "[^ \t;]+" SMUDGE_LANGUAGES "${linguas_lines}")

set(catalogues "")
foreach(language ${SMUDGE_LANGUAGES})
    set(po ${CMAKE_SOURCE_DIR}/po/${language}.po)
    set(mo ${SMUDGE_LOCALE_DIR}/${language}/LC_MESSAGES/smudge.mo)
    add_custom_command(OUTPUT ${mo}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${SMUDGE_LOCALE_DIR}/${language}/LC_MESSAGES
                       COMMAND ${MSGFMT} --check --output-file ${mo} ${po}
                       DEPENDS ${po} VERBATIM)
    list(APPEND catalogues ${mo})
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(smudge_catalogues ALL DEPENDS ${catalogues})

file(RELATIVE_PATH smudge_installed_locale ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
target_compile_definitions(smudge_host PRIVATE SMUDGE_INSTALLED_LOCALE="${smudge_installed_locale}"
                                               SMUDGE_BUILD_LOCALE="${SMUDGE_LOCALE_DIR}")
