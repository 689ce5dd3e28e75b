# Runs the program's benchmark for a few frames in a window under xvfb-run and checks that it
# reports what it measured. Skipped (exit 77) when no display server can be started.
include(${CMAKE_CURRENT_LIST_DIR}/Xvfb.cmake)
run_under_xvfb(code out LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0
               -- ${PROGRAM} --benchmark --frames 40 --screen 640x360 --quiet)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the benchmark exited with ${code}:\n${out}")
endif()
foreach(line IN ITEMS "Benchmark: 640x360" "vsync off" "start-up to the first drawn frame: [0-9.]+ s"
                      "course \\(30 frames after 10 warm-up" "clear-only \\(300 frames\\)"
                      "99th percentile [0-9.]+ ms" "a course frame costs [0-9.]+x a clear-only frame")
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "the benchmark report lacks \"${line}\":\n${out}")
  endif()
endforeach()
