# Plays a level's stored autopilot replay through the program, headless on a fresh save, and
# reads the medal it stored back with sqlite3: the program's own path from `--level W L` to
# the saved gold.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --headless --level ${WORLD} ${LEVEL} --input ${REPLAY} --frames 3000 --seed 7 --quiet
                        --settings ${WORK}/settings.db
                RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run exited ${code}:\n${err}")
endif()
execute_process(COMMAND sqlite3 ${WORK}/settings.db "SELECT value FROM settings WHERE key = '${KEY}'"
                OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE sqlcode)
if(NOT sqlcode EQUAL 0 OR NOT got STREQUAL "3")
  message(FATAL_ERROR "${KEY}: expected 3 (gold), stored '${got}'")
endif()
