# Identifiers of the analytics and advertising services: build settings, empty by default (the
# services then run without an account). Each is checked here against its service's format, so a
# mistyped one stops the configure step instead of failing quietly at run time. They reach the
# program through a generated header, not the compiler command line, and are never logged.
set(TARNWICK_ANALYTICS_API_KEY "" CACHE STRING "Analytics API key: 20 upper-case letters and digits")
set(TARNWICK_ADCOLONY_APP_ID "" CACHE STRING "AdColony application id: 16 lower-case letters and digits")
set(TARNWICK_ADCOLONY_ZONE_ID "" CACHE STRING "AdColony video zone id: 14 lower-case letters and digits")
set(TARNWICK_CHARTBOOST_APP_ID "" CACHE STRING "Chartboost application id: 24 lower-case hexadecimal digits")
set(TARNWICK_CHARTBOOST_APP_SIGNATURE "" CACHE STRING "Chartboost application signature: 40 lower-case hexadecimal digits")

function(tarnwick_check_service_setting name pattern description)
  set(value "${${name}}")
  if(NOT value STREQUAL "" AND NOT value MATCHES "^${pattern}$")
    # The value itself is left out of the message: it may be a credential.
    message(FATAL_ERROR "${name} must be empty or ${description}")
  endif()
endfunction()

string(REPEAT "[A-Z0-9]" 20 analytics_key)
tarnwick_check_service_setting(TARNWICK_ANALYTICS_API_KEY "${analytics_key}"
  "20 upper-case letters and digits")
string(REPEAT "[a-z0-9]" 16 adcolony_app)
string(REPEAT "[a-z0-9]" 14 adcolony_zone)
string(REPEAT "[0-9a-f]" 24 chartboost_app)
string(REPEAT "[0-9a-f]" 40 chartboost_signature)
tarnwick_check_service_setting(TARNWICK_ADCOLONY_APP_ID "${adcolony_app}" "16 lower-case letters and digits")
tarnwick_check_service_setting(TARNWICK_ADCOLONY_ZONE_ID "${adcolony_zone}" "14 lower-case letters and digits")
tarnwick_check_service_setting(TARNWICK_CHARTBOOST_APP_ID "${chartboost_app}" "24 lower-case hexadecimal digits")
tarnwick_check_service_setting(TARNWICK_CHARTBOOST_APP_SIGNATURE "${chartboost_signature}"
  "40 lower-case hexadecimal digits")

set(TARNWICK_SERVICE_SETTINGS_DIR ${PROJECT_BINARY_DIR}/generated/service-settings)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ServiceSettings.h.in ${TARNWICK_SERVICE_SETTINGS_DIR}/ServiceSettings.h @ONLY)
