# Runs one headless script in an empty work folder; shots and trees land there, the app's data in
# its data/ folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${APP} --headless --script ${SCRIPT} --data-dir ${WORK}/data --analytics-log ${WORK}/hits.jsonl
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} failed (${result})")
endif()
