# Layers and their test binaries compile in batches of sources (one translation unit per batch)
# when KOVRA_UNITY is on, the default: most of a file's compile time goes to the headers it shares
# with its neighbours. A source that cannot share a unit with others (a name clash) says so with
# the source property SKIP_UNITY_BUILD_INCLUSION.
option(KOVRA_UNITY "Compile layers and tests in batches of sources" ON)
set(KOVRA_UNITY_BATCH 12 CACHE STRING "Sources per batch in a batched build")
# Layers whose file-local names have not been made unique yet compile file by file; a layer
# leaves this list once its batched build is clean.
set(KOVRA_UNITY_PENDING)
function(kovra_unity target)
  string(REGEX REPLACE "_tests$" "" layer ${target})
  if(KOVRA_UNITY AND NOT layer IN_LIST KOVRA_UNITY_PENDING)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KOVRA_UNITY_BATCH})
  endif()
endfunction()

# One static library per layer folder. Sources are every .cpp below the folder except
# those under tests/ (unit tests, one binary per layer) and tools/ (programs of the layer).
# ROOMS keeps only the sources of the rooms it lists, for a layer split into a lower and an upper
# library; EXCLUDE drops the sources its patterns match.
function(kovra_layer name)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS;EXCLUDE;ROOMS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/(tests|testing|tools|fuzz|sdl|headless)/")
  if(L_ROOMS)
    list(JOIN L_ROOMS "|" rooms)
    list(FILTER srcs INCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(${rooms})/")
  endif()
  foreach(pattern IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${srcs})
  kovra_unity(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  # Coverage of every layer's own code guides the fuzz targets into the readers.
  if(KOVRA_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Code under ThreadSanitizer runs five to fifteen times slower, more on a busy machine: the time
# limits of a thread-sanitizer build's tests are ten times the usual ones. Under AddressSanitizer
# the program's many short runs take far longer to start (the damaged-demo replays: 60 s plain,
# over 900 s on a busy machine): three times. KOVRA_TEST_TIMEOUT is the limit
# tools/test.sh gives every test without one of its own.
set(KOVRA_TEST_TIME_FACTOR 1)
if(SANITIZE STREQUAL "thread")
  set(KOVRA_TEST_TIME_FACTOR 10)
elseif(SANITIZE)
  set(KOVRA_TEST_TIME_FACTOR 3)
endif()
set(KOVRA_TEST_TIMEOUT 120)
function(kovra_test_time out seconds)
  math(EXPR scaled "${seconds} * ${KOVRA_TEST_TIME_FACTOR}")
  set(${out} ${scaled} PARENT_SCOPE)
endfunction()

# The unit tests of a layer: every tests/*_test.cpp below the folder, linked into one binary.
# Each test runs in a process of its own, with a user folder of its own (see
# platform/testing/test_main.cpp). PROGRAM_RUNS lists gtest filters of the tests that
# kovra_program_runs registers instead, with time limits of their own.
function(kovra_layer_tests name)
  if(NOT KOVRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "DEPS;PROGRAM_RUNS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(FILTER srcs INCLUDE REGEX "/tests/")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  kovra_unity(${name})
  target_link_libraries(${name} PRIVATE ${T_DEPS} kovra_test_main)
  set(filter)
  if(T_PROGRAM_RUNS)
    list(JOIN T_PROGRAM_RUNS ":" runs)
    set(filter TEST_FILTER "-${runs}")
  endif()
  set(limit)
  if(KOVRA_TEST_TIME_FACTOR GREATER 1)
    kovra_test_time(seconds ${KOVRA_TEST_TIMEOUT})
    set(limit TIMEOUT ${seconds})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter} PROPERTIES ENVIRONMENT "KOVRA_HEADLESS=1" ${limit})
endfunction()

# The tests of a layer's binary that FILTER (a gtest filter) names, which run the game for many
# steps: a time limit of their own, sized from their length on two busy cores with room to
# spare, and the processors each counts for, so that CTest runs only a few of them side by side.
# NO_LEAK_CHECK: tests that open a real window in their own process, where SDL2's D-Bus
# connection and the X11 libraries it unloads leave memory behind that no suppression can name.
function(kovra_program_runs name)
  if(NOT KOVRA_TESTS OR NOT TARGET ${name})
    return()
  endif()
  cmake_parse_arguments(R "NO_LEAK_CHECK" "FILTER;TIMEOUT;PROCESSORS" "" ${ARGN})
  kovra_test_time(R_TIMEOUT ${R_TIMEOUT})
  set(leaks)
  if(R_NO_LEAK_CHECK)
    set(leaks ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=path_list_append:detect_leaks=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER ${R_FILTER}
                       PROPERTIES ENVIRONMENT "KOVRA_HEADLESS=1" TIMEOUT ${R_TIMEOUT} PROCESSORS ${R_PROCESSORS} ${leaks})
endfunction()

# A test that runs one program in a fresh temporary folder of its own (tools/run_test_program.sh):
# it passes when the program ends with status 0 and, with EXPECT, printed a line matching it.
# GAME: the build's data folder, for the game program (a copy of it runs beside that data).
# WINDOW: in a window on a virtual X server.
# TIMEOUT: the run's time limit, 300 s unless given (a demo program's run takes at most 20 s
# alone on two busy cores); PROCESSORS where it is heavy.
function(kovra_program_test name)
  cmake_parse_arguments(P "WINDOW" "EXPECT;GAME;TIMEOUT;PROCESSORS" "COMMAND;ENVIRONMENT" ${ARGN})
  set(options)
  if(DEFINED P_EXPECT)
    list(APPEND options --expect ${P_EXPECT})
  endif()
  if(P_GAME)
    list(APPEND options --game ${P_GAME})
  endif()
  if(P_WINDOW)
    list(APPEND options --window)
  endif()
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/run_test_program.sh ${options} -- ${P_COMMAND})
  if(P_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${P_ENVIRONMENT}")
  endif()
  if(NOT P_TIMEOUT)
    set(P_TIMEOUT 300)
  endif()
  kovra_test_time(P_TIMEOUT ${P_TIMEOUT})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${P_TIMEOUT})
  if(P_PROCESSORS)
    set_tests_properties(${name} PROPERTIES PROCESSORS ${P_PROCESSORS})
  endif()
endfunction()

# libFuzzer targets (clang only): one program per *_fuzz.cpp of the calling folder, linked with
# DEPS.
function(kovra_fuzz_targets)
  cmake_parse_arguments(F "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_DEPS})
  endforeach()
endfunction()
