# Runs the program's benchmark for a few frames in a window under xvfb-run and checks that it
# reports what it measured. Skipped (exit 77) when no display server can be started.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("SKIP: xvfb-run is not installed (scripts/setup installs it)")
  cmake_language(EXIT 77)
endif()
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 800x600x24" ${PROGRAM} --benchmark --frames 40 --screen 640x360 --quiet
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 AND err MATCHES "Xvfb failed to start")
  message("SKIP: no display server can be started:\n${err}")
  cmake_language(EXIT 77)
endif()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the benchmark exited with ${code}\nstdout:\n${out}\nstderr:\n${err}")
endif()
foreach(line IN ITEMS "Benchmark: 640x360" "vsync off" "start-up to the first drawn frame: [0-9.]+ s"
                      "course \\(30 frames after 10 warm-up" "clear-only \\(300 frames\\)"
                      "99th percentile [0-9.]+ ms" "a course frame costs [0-9.]+x a clear-only frame")
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "the benchmark report lacks \"${line}\":\n${out}\nstderr:\n${err}")
  endif()
endforeach()
