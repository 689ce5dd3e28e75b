# Takes screenshots of the level's screens in the real window under a virtual display: the
# start banner, the pause menu and the level-complete screen with its counts. Each must be
# written and show more than a blank frame. Skipped (exit 77) where no display server can be
# started.   -DPROGRAM -DINPUTS=<folder of input scripts> -DGOAL=<the goal script> -DWORK
include(${CMAKE_CURRENT_LIST_DIR}/Xvfb.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(shot IN ITEMS "banner;${INPUTS}/banner-then-pause.json;75" "pause;${INPUTS}/pause-after-throw.json;160"
                      "levelcomplete;${GOAL};1780")
  list(GET shot 0 name)
  list(GET shot 1 input)
  list(GET shot 2 frame)
  math(EXPR frames "${frame} + 1")
  run_under_xvfb(code out LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0
                 -- ${PROGRAM} --scene testcourse --input ${input} --frame-time 0.0166666667 --seed 1
                    --screenshot-frame ${frame} --screenshot ${WORK}/${name}.png --frames ${frames}
                    --settings ${WORK}/${name}.db --quiet)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${name} run exited ${code}:\n${out}")
  endif()
  if(NOT EXISTS ${WORK}/${name}.png)
    message(FATAL_ERROR "no screenshot of the ${name}")
  endif()
  # A drawn level with its GUI compresses far worse than a cleared frame.
  file(SIZE ${WORK}/${name}.png bytes)
  if(bytes LESS 50000)
    message(FATAL_ERROR "the ${name} screenshot looks blank (${bytes} bytes)")
  endif()
endforeach()
