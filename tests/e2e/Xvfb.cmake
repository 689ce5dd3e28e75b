# run_under_xvfb(<code var> <output var> <env...> -- <command...>)
# Runs a command under xvfb-run on a virtual display of its own, with the environment given as
# NAME=value entries. The server runs with -noreset: by default Xvfb resets itself when its
# last client disconnects, and the program's second connection (it probes the display, lets
# go, then opens its window) would land in that reset and find no display more often the
# busier the machine is. Several tests start servers at once, and xvfb-run can hand two of
# them the same display; a run that finds no display (or no server) is tried again on
# another number, up to three times. The output is stdout and stderr together. Ends the script
# with a line starting "SKIP: " when xvfb-run is missing or no server can be started at all;
# the tests that use it take that line as skipped (SKIP_REGULAR_EXPRESSION), since CMake 3.25
# scripts cannot choose their exit status.
function(run_under_xvfb code_var out_var)
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "SKIP: xvfb-run is not installed (scripts/setup installs it)")
  endif()
  set(env)
  set(command)
  set(in_command FALSE)
  foreach(arg IN LISTS ARGN)
    if(in_command)
      list(APPEND command "${arg}")
    elseif(arg STREQUAL "--")
      set(in_command TRUE)
    else()
      list(APPEND env "${arg}")
    endif()
  endforeach()
  foreach(attempt RANGE 1 3)
    string(RANDOM LENGTH 3 ALPHABET 0123456789 display)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env ${env} ${XVFB_RUN} -a -n 1${display} -s "-screen 0 1280x720x24 -noreset" ${command}
      RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(code EQUAL 0 OR NOT "${out}${err}" MATCHES "Xvfb failed to start|No display")
      break()
    endif()
    message("attempt ${attempt} found no display server, trying another:\n${out}${err}")
  endforeach()
  if(NOT code EQUAL 0 AND "${out}${err}" MATCHES "Xvfb failed to start|No display")
    message(FATAL_ERROR "SKIP: no display server can be started:\n${out}${err}")
  endif()
  set(${code_var} "${code}" PARENT_SCOPE)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()
