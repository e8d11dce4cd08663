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
function(kovra_layer name)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/(tests|testing|tools|fuzz|sdl|headless)/")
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

# The unit tests of a layer: every tests/*_test.cpp below the folder, linked into one binary.
function(kovra_layer_tests name)
  if(NOT KOVRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(FILTER srcs INCLUDE REGEX "/tests/")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  kovra_unity(${name})
  target_link_libraries(${name} PRIVATE ${T_DEPS} kovra_test_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "KOVRA_HEADLESS=1;KOVRA_DATA_HOME=${CMAKE_BINARY_DIR}/test-home")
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
