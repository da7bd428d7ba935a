# Runs one headless script in an empty work folder; shots and trees land there, the app's data in
# its data/ folder, its settings in config/, the pictures saved for adults in pictures/ and the
# analytics hits in hits.jsonl. A line "# files: a.pdf pictures/*.png" names what the run must
# leave in the work folder. A script line "# screen views: A, B, C"
# names the screens whose views the first property must have received, in that order; a line
# "# flags: --cameras front,back" adds flags to the app's command line, and so does the list EXTRA.
# With LANGUAGE the run must speak it (EXTRA asks for it): a run that falls back to Spanish fails.
# With SCRATCH the app is given no data folder, as a person runs a script by hand: it must then
# leave the Pictures folder empty, whatever the script saves.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} flags ENCODING UTF-8 REGEX "^# flags:")
string(REGEX REPLACE "^# flags: *" "" flags "${flags}")
separate_arguments(flags UNIX_COMMAND "${flags}")
# The settings a script changes (sound) and the files it saves for adults (the Pictures folder
# that the config folder's user-dirs.dirs names) go to its own folders, never the user's.
file(WRITE ${WORK}/config/user-dirs.dirs "XDG_PICTURES_DIR=\"${WORK}/pictures\"\n")
set(data --data-dir ${WORK}/data)
if(SCRATCH)
    set(data "")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${WORK}/config ${APP} --headless --script ${SCRIPT} ${data} --analytics-log ${WORK}/hits.jsonl
                        ${flags} ${EXTRA}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result
                ERROR_VARIABLE log ECHO_ERROR_VARIABLE)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} failed (${result})")
endif()
if(LANGUAGE AND NOT log MATCHES "Language ${LANGUAGE} from --language")
    message(FATAL_ERROR "${SCRIPT}: the app did not speak ${LANGUAGE}")
endif()

if(SCRATCH)
    file(GLOB_RECURSE saved "${WORK}/pictures/*")
    if(saved)
        message(FATAL_ERROR "${SCRIPT}: a run without a data folder saved into the Pictures folder: ${saved}")
    endif()
    return()
endif()

file(STRINGS ${SCRIPT} files ENCODING UTF-8 REGEX "^# files:")
string(REGEX REPLACE "^# files: *" "" files "${files}")
separate_arguments(files UNIX_COMMAND "${files}")
foreach(pattern ${files})
    file(GLOB found "${WORK}/${pattern}")
    if(NOT found)
        message(FATAL_ERROR "${SCRIPT}: the run left nothing like ${pattern}")
    endif()
endforeach()

file(STRINGS ${SCRIPT} expected ENCODING UTF-8 REGEX "^# screen views:")
if(expected)
    string(REGEX REPLACE "^# screen views: *" "" expected "${expected}")
    string(REPLACE ", " ";" expected "${expected}")
    file(STRINGS ${WORK}/hits.jsonl hits ENCODING UTF-8 REGEX "\"property\":\"[^\"]*\",\"hit\":\"screenview\"")
    set(seen "")
    set(first "")
    foreach(hit ${hits})
        string(REGEX MATCH "\"property\":\"([^\"]*)\"" _ "${hit}")
        set(property "${CMAKE_MATCH_1}")
        if(first STREQUAL "")
            set(first "${property}")
        endif()
        if(property STREQUAL first)
            string(REGEX MATCH "\"name\":\"([^\"]*)\"" _ "${hit}")
            list(APPEND seen "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(NOT "${seen}" STREQUAL "${expected}")
        message(FATAL_ERROR "${SCRIPT}: screen views were '${seen}', expected '${expected}'")
    endif()
endif()
