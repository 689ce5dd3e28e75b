# Plays the checked-in menu session headless from a fresh settings file: start-up, the load
# screen, the welcome message, world 0, its level select, a disc chosen in the carousel and
# level 1 tapped. The choices are read back from the settings with sqlite3.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --headless --input ${INPUT} --frames 450 --seed 1
                        --settings ${WORK}/settings.db
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run exited ${code}:\n${out}${err}")
endif()
foreach(expect IN ITEMS "lastusedvolisk=2" "lastwelcomemsgversion=${VERSION}")
  string(REPLACE "=" ";" kv ${expect})
  list(GET kv 0 key)
  list(GET kv 1 want)
  execute_process(COMMAND sqlite3 ${WORK}/settings.db "SELECT value FROM settings WHERE key = '${key}'"
                  OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE sqlcode)
  if(NOT sqlcode EQUAL 0 OR NOT got STREQUAL want)
    message(FATAL_ERROR "${key}: expected ${want}, stored '${got}'")
  endif()
endforeach()
# Level 1 was asked for: it loads once its scene is part of the data, and until then the menu
# says so and stays usable.
if(NOT "${out}${err}" MATCHES "scene \"(loading|leisure00)\"" AND
   NOT "${out}${err}" MATCHES "The scene 'leisure00' of world 0 level 1 is not there")
  message(FATAL_ERROR "level 1 was not asked for:\n${out}${err}")
endif()
