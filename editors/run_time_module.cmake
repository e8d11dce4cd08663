# A run-time module of the developer editors: a shared library the program loads by full path
# from beside itself (no "lib" prefix), with only its entry points visible; the program depends
# on it so that it is always built with it.
function(kovra_run_time_module name)
  add_library(${name} MODULE ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/main
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(TARGET kovra)
    add_dependencies(kovra ${name})
  endif()
endfunction()
