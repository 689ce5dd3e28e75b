# The player's progress carried across with the program's own options: played once on one
# store, exported, imported into another, and a damaged file refused with the store untouched.
#   -DPROGRAM -DWORK
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(tarnwick expect)
  execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "${expect}")
    message(FATAL_ERROR "tarnwick ${ARGN}: expected exit ${expect}, got ${code}\n${out}${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

function(setting db key result)
  execute_process(COMMAND sqlite3 ${db} "SELECT value FROM settings WHERE key = '${key}'"
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

tarnwick(0 --headless --frames 2 --settings ${WORK}/first.db --controls tilt)
tarnwick(0 --export-progress ${WORK}/progress.tarnwick --settings ${WORK}/first.db)
tarnwick(0 --import-progress ${WORK}/progress.tarnwick --settings ${WORK}/second.db)
setting(${WORK}/second.db option.controlscheme scheme)
if(NOT scheme STREQUAL "1")
  message(FATAL_ERROR "the imported progress lacks the chosen steering (got '${scheme}')")
endif()

file(WRITE ${WORK}/damaged.tarnwick "not a progress file")
tarnwick(1 --import-progress ${WORK}/damaged.tarnwick --settings ${WORK}/second.db)
if(NOT output MATCHES "damaged.*unchanged")
  message(FATAL_ERROR "the refusal does not say why:\n${output}")
endif()
setting(${WORK}/second.db option.controlscheme scheme)
if(NOT scheme STREQUAL "1")
  message(FATAL_ERROR "a refused import changed the progress")
endif()
file(REMOVE_RECURSE ${WORK})
