# Plays SCRIPT while recording, replays the recording while recording again: both recordings
# must be the same file.
file(MAKE_DIRECTORY ${WORK})
foreach(pass IN ITEMS first second)
  if(pass STREQUAL "first")
    set(input ${SCRIPT})
  else()
    set(input ${WORK}/first.json)
  endif()
  execute_process(COMMAND ${PROGRAM} --headless --frames 30 --seed 3 --quiet --input ${input}
                          --record-input ${WORK}/${pass}.json --settings ${WORK}/${pass}.db
                  RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${pass} run exited ${code}:\n${err}")
  endif()
endforeach()
file(READ ${WORK}/first.json first)
file(READ ${WORK}/second.json second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the replay recorded other input:\n${first}\n---\n${second}")
endif()
