# Runs PROGRAM with ARGS and fails unless it exits with status EXPECT.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "${EXPECT}")
  message(FATAL_ERROR "expected exit ${EXPECT}, got ${code}\nstdout:\n${out}\nstderr:\n${err}")
endif()
