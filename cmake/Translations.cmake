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
# The pseudo-language of the tests (every text longer, its letters accented) is made from the
# template into the build tree alone: no parent chooses it, and it is not installed. Its code, qps,
# is of the range ISO 639 leaves for private use, so it names no real language and gettext falls
# back from it to no real catalogue.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(pseudo_po ${CMAKE_BINARY_DIR}/po/qps.po)
set(pseudo_mo ${SMUDGE_LOCALE_DIR}/qps/LC_MESSAGES/smudge.mo)
add_custom_command(OUTPUT ${pseudo_mo}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po ${SMUDGE_LOCALE_DIR}/qps/LC_MESSAGES
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/pseudo-po ${CMAKE_SOURCE_DIR}/po/smudge.pot
                           ${pseudo_po}
                   COMMAND ${MSGFMT} --check --output-file ${pseudo_mo} ${pseudo_po}
                   DEPENDS ${CMAKE_SOURCE_DIR}/po/smudge.pot ${CMAKE_SOURCE_DIR}/scripts/pseudo-po VERBATIM)
list(APPEND catalogues ${pseudo_mo})
add_custom_target(smudge_catalogues ALL DEPENDS ${catalogues})

file(RELATIVE_PATH smudge_installed_locale ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
target_compile_definitions(smudge_host PRIVATE SMUDGE_INSTALLED_LOCALE="${smudge_installed_locale}"
                                               SMUDGE_BUILD_LOCALE="${SMUDGE_LOCALE_DIR}")
