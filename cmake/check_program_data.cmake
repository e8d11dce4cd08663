# Every data file the build makes is made with the program: a build of the program's target
# alone (tools/play.sh) has the same data folder as a full build. Checked on Ninja's build graph,
# without building anything: the files below data/ that the target needs, against every file below
# data/ that some rule of the build makes. Run by CTest:
#   cmake -DNINJA=<ninja> -DBUILD=<build folder> -DTARGET=kovra -P cmake/check_program_data.cmake
# Fails listing each file the target does not make.

cmake_policy(SET CMP0057 NEW)
if(NOT NINJA OR NOT BUILD OR NOT TARGET)
  message(FATAL_ERROR "check_program_data: pass -DNINJA=<ninja> -DBUILD=<build folder> -DTARGET=<target>")
endif()

execute_process(COMMAND ${NINJA} -C ${BUILD} -t graph ${TARGET} OUTPUT_VARIABLE graph RESULT_VARIABLE failed
                ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "check_program_data: ninja cannot draw the graph of ${TARGET}: ${why}")
endif()
execute_process(COMMAND ${NINJA} -C ${BUILD} -t targets all OUTPUT_VARIABLE targets RESULT_VARIABLE failed
                ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "check_program_data: ninja cannot list the build's files: ${why}")
endif()

# Files of the graph are labelled with their paths, relative to the build folder.
string(REGEX MATCHALL "label=\"data/[^\"]*\"" needed "${graph}")
list(TRANSFORM needed REPLACE "^label=\"(.*)\"$" "\\1")
string(REGEX MATCHALL "(^|\n)data/[^:\n]*:" made "${targets}")
list(TRANSFORM made REPLACE "^\n?(.*):$" "\\1")
list(REMOVE_DUPLICATES made)

set(missing)
foreach(file IN LISTS made)
  if(NOT file IN_LIST needed)
    list(APPEND missing ${file})
  endif()
endforeach()
list(LENGTH made count)
if(missing)
  list(JOIN missing "\n  " listed)
  message(FATAL_ERROR "check_program_data: the build makes these data files, but not with ${TARGET}:\n  ${listed}")
endif()
message(STATUS "check_program_data: ${TARGET} makes all ${count} data files of the build")
