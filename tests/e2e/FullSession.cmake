# Plays the checked-in first session (scripts/record-session) headless from a fresh settings
# file and reads back what it left: level 1's medal, the one disc bought and chosen, and its
# price taken from the coins the flights earned, once.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The session ends a little after its last touch.
file(READ ${INPUT} script)
string(JSON count LENGTH "${script}" events)
math(EXPR last "${count} - 1")
string(JSON lastFrame GET "${script}" events ${last} frame)
math(EXPR frames "${lastFrame} + 120")
execute_process(COMMAND ${PROGRAM} --headless --quiet --input ${INPUT} --frames ${frames} --seed 1
                        --settings ${WORK}/settings.db --analytics-log ${WORK}/analytics.jsonl
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run exited ${code}:\n${out}${err}")
endif()

function(stored sql var)
  execute_process(COMMAND sqlite3 ${WORK}/settings.db "${sql}"
                  OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE sqlcode)
  if(NOT sqlcode EQUAL 0)
    message(FATAL_ERROR "sqlite3 failed on: ${sql}")
  endif()
  set(${var} "${got}" PARENT_SCOPE)
endfunction()

stored("SELECT value FROM settings WHERE key = 'lvl.leisure00.Level1.medal'" medal)
if(medal STREQUAL "" OR medal LESS 1)
  message(FATAL_ERROR "world 0 level 1 has no medal (stored '${medal}')")
endif()

stored("SELECT key FROM settings WHERE key LIKE 'volisk.%.ispurchased' AND CAST(value AS INTEGER) = 1" bought)
if(NOT bought MATCHES "^volisk\\.Volisk0*([0-9]+)\\.ispurchased$")
  message(FATAL_ERROR "not exactly one disc bought: '${bought}'")
endif()
set(boughtId ${CMAKE_MATCH_1})
stored("SELECT value FROM settings WHERE key = 'lastusedvolisk'" chosen)
if(NOT chosen STREQUAL boughtId)
  message(FATAL_ERROR "the disc chosen is ${chosen}, the one bought ${boughtId} (${bought})")
endif()

# The price from the purchase's analytics event; the coins earned from the flights' stars (a
# coin for every three; world 0 has no coins to pick up).
file(STRINGS ${WORK}/analytics.jsonl events)
set(purchases 0)
set(spends 0)
set(earned 0)
foreach(line IN LISTS events)
  string(JSON name GET "${line}" name)
  if(name STREQUAL "Purchase Volisk")
    math(EXPR purchases "${purchases} + 1")
    string(JSON price GET "${line}" parameters Amount)
  elseif(name STREQUAL "Spend")
    math(EXPR spends "${spends} + 1")
  elseif(name STREQUAL "Played")
    string(JSON stars GET "${line}" parameters Stars)
    math(EXPR earned "${earned} + ${stars} / 3")
  endif()
endforeach()
if(NOT purchases EQUAL 1 OR NOT spends EQUAL 1)
  message(FATAL_ERROR "${purchases} disc purchases and ${spends} spends logged, expected one each")
endif()
stored("SELECT value FROM settings WHERE key = 'player.accountbalance'" balance)
math(EXPR expected "${earned} - ${price}")
if(NOT balance EQUAL expected)
  message(FATAL_ERROR "${balance} coins left; ${earned} earned less the price ${price} is ${expected}")
endif()
