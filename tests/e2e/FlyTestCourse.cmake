# Runs the test course headless with INPUT and reads the stored progress back with sqlite3.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --headless --scene testcourse --input ${INPUT} --frames 800 --seed 1 --quiet
                        --settings ${WORK}/settings.db
                RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run exited ${code}:\n${err}")
endif()
# The course is no level of the catalogue: it leaves the first level's medal alone.
foreach(expect IN ITEMS "lvl.leisure00.Level1.medal=" "player.xp=7" "player.accountbalance=3")
  string(REPLACE "=" ";" kv ${expect})
  list(GET kv 0 key)
  list(LENGTH kv parts)
  set(want "")
  if(parts GREATER 1)
    list(GET kv 1 want)
  endif()
  execute_process(COMMAND sqlite3 ${WORK}/settings.db "SELECT value FROM settings WHERE key = '${key}'"
                  OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE sqlcode)
  if(NOT sqlcode EQUAL 0 OR NOT got STREQUAL want)
    message(FATAL_ERROR "${key}: expected ${want}, stored '${got}'")
  endif()
endforeach()
