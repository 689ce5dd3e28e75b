# Every folder of ours is one static library. A library sees only its own headers and those of
# the libraries it depends on: each gets an include root of its own under the build tree holding
# a single link to its source folder, so including a higher layer's header fails to compile.

set(TARNWICK_WARNINGS -Wall -Wextra)
if(TARNWICK_WERROR)
  list(APPEND TARNWICK_WARNINGS -Werror)
endif()

# tarnwick_library(NAME DIR <source folder relative to the project root>
#                  [EXCLUDE <sub-folders to leave out>...] [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
function(tarnwick_library name)
  cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  set(src ${PROJECT_SOURCE_DIR}/${ARG_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp ${src}/*.h)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${src}/${ex}/")
  endforeach()
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    # A layer that has no code yet still links as an (empty) library.
    set(empty ${PROJECT_BINARY_DIR}/empty/${name}.cpp)
    file(WRITE ${empty} "")
    list(APPEND sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${root}/${ARG_DIR} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${root}/${ARG_DIR})
    file(CREATE_LINK ${src} ${root}/${ARG_DIR} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
  target_compile_options(${name} PRIVATE ${TARNWICK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# tarnwick_test(NAME SOURCES_DIR <folder under tests/> DEPS <targets>...)
# One GoogleTest program per folder; tests are discovered when CTest runs.
function(tarnwick_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${TARNWICK_WARNINGS})
  # A test is thin code over the optimised libraries it checks: built at -O1 with line tables
  # (enough for a backtrace) it compiles in half the time of -O2 -g (the suite is nearly half the
  # optimised build), and runs about as fast.
  target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")
  # Under the address and undefined-behaviour sanitizers the libraries under test carry the
  # checks and the tests' own code is built without them (linked with their runtime all the
  # same): it compiles in under half the time, and the checks still watch all the game's code
  # that the tests drive.
  if(TARNWICK_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=all)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TARNWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TARNWICK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    TARNWICK_DATA_DIR="${TARNWICK_DATA_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
