# A service identifier of the wrong format stops the configure step with a message that names
# the setting but never shows the value.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G Ninja -DTARNWICK_BENCH=OFF
                        -DTARNWICK_ADCOLONY_APP_ID=NotTheRightForm99
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
if(rc EQUAL 0)
  message(FATAL_ERROR "a malformed AdColony id was accepted")
endif()
string(FIND "${err}" "TARNWICK_ADCOLONY_APP_ID must be empty or 16 lower-case letters and digits" named)
string(FIND "${out}${err}" "NotTheRightForm99" shown)
if(named EQUAL -1 OR NOT shown EQUAL -1)
  message(FATAL_ERROR "unexpected configure output:\n${out}\n${err}")
endif()
