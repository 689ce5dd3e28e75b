# A flown course leaves its "Played" event in the analytics log, with the parameters' JSON text
# exactly as the common library's writer makes it (indented, one member a line).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --headless --scene testcourse --input ${INPUT} --frames 800 --seed 1 --quiet
                        --settings ${WORK}/settings.db --analytics-log ${WORK}/analytics.jsonl
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run exited with ${rc}")
endif()
file(READ ${WORK}/analytics.jsonl log)
string(FIND "${log}" [["name":"Played"]] played)
string(FIND "${log}" [["parametersText":"{\n  \"World\": \"]] text)
if(played EQUAL -1 OR text EQUAL -1)
  message(FATAL_ERROR "no Played event with its JSON text in the analytics log:\n${log}")
endif()
