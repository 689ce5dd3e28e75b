# Flies the test course in the real window under a virtual display, with SDL's disk audio
# driver writing the mixed sound to a file, and checks what was heard with SOUND_LEVELS.
# Skipped (exit 77) where no display server can be started.
#   -DPROGRAM -DSOUND_LEVELS -DMUSIC=<the course's music WAV> -DINPUT -DWORK
include(${CMAKE_CURRENT_LIST_DIR}/Xvfb.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(sound ${WORK}/sound.raw)
# Mesa's own allocations would show as leaks in a sanitizer build; only ours matter here.
run_under_xvfb(code out SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=${sound} LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2
               ASAN_OPTIONS=detect_leaks=0
               -- ${PROGRAM} --scene testcourse --input ${INPUT} --frames 800 --frame-time 0.0166666667 --seed 1
                  --settings ${WORK}/settings.db --log ${WORK}/run.log --quiet)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run exited ${code}:\n${out}")
endif()
# The window plays through the sound device, here SDL's disk driver, not the silent backend.
file(READ ${WORK}/run.log log)
if(NOT log MATCHES "Sound on disk")
  message(FATAL_ERROR "the run did not play through the disk audio driver:\n${log}")
endif()
# It is the scripted flight: it reached the goal with its seven stars (the course stores no
# medal: it is no level of the catalogue).
execute_process(COMMAND sqlite3 ${WORK}/settings.db "SELECT value FROM settings WHERE key = 'player.xp'"
                OUTPUT_VARIABLE xp OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT xp STREQUAL "7")
  message(FATAL_ERROR "the flight did not reach the goal with its stars (XP '${xp}')")
endif()
execute_process(COMMAND ${SOUND_LEVELS} ${sound} ${MUSIC} RESULT_VARIABLE heard OUTPUT_VARIABLE report)
message("${report}")
if(NOT heard EQUAL 0)
  message(FATAL_ERROR "what the flight sounded like fails its checks (the sound is kept in ${sound})")
endif()
file(REMOVE ${sound})
