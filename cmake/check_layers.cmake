# The layer rule, checked: a file includes only headers of its own layer and of the layers its
# layer may use (README.md, "Layers"). Run by CTest:
#   cmake -DROOT=<source folder> -P cmake/check_layers.cmake
# Fails listing every include that reaches upward or sideways. It also fails on a game action
# named by its bare number anywhere but the catalogue (core/game_action_id.h).

cmake_policy(SET CMP0007 NEW)
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: pass -DROOT=<source folder>")
endif()

# What each layer may include besides itself.
set(uses_platform "")
set(uses_base platform)
set(uses_core base)
set(uses_logic core base)
set(uses_framework base platform)
set(uses_corvel framework base)
set(uses_main gui minigames platform base core logic framework corvel)
set(uses_gui minigames platform base core logic framework corvel)
set(uses_minigames corvel framework base)
set(layers platform base core logic framework corvel gui main minigames)

# The platform's run-time services that the game data and the game rules call as the game calls
# the C run-time and Win32 (text code pages, the seeded random generator, message boxes, file
# queries, opening files and the last system error). Devices (display, windows, sound, input)
# stay out of reach.
set(runtime_users core logic)
set(runtime_headers
    platform/text.h platform/random.h platform/message_box.h
    platform/file_system.h platform/last_error.h platform/file.h platform/path_resolver.h
    platform/damaged_file.h)

# The mini-games draw their random numbers from the same seeded generator as the game rules,
# so that a recorded demo replays them too.
set(random_users minigames)

set(bad "")
foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY ${ROOT}/${layer})
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    # Test code may also use the platform's test helpers and back-ends.
    set(is_test FALSE)
    if(file MATCHES "/(tests|testing|fuzz)/")
      set(is_test TRUE)
    endif()
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "^([a-z_]+)/")
        continue()  # a header beside the file or a third-party one
      endif()
      set(target ${CMAKE_MATCH_1})
      list(FIND layers ${target} known)
      if(known EQUAL -1 OR target STREQUAL layer)
        continue()
      endif()
      list(FIND uses_${layer} ${target} allowed)
      if(NOT allowed EQUAL -1)
        continue()
      endif()
      if(target STREQUAL "platform")
        if(is_test)
          continue()
        endif()
        list(FIND runtime_users ${layer} runtime_user)
        list(FIND runtime_headers ${header} runtime_header)
        if(NOT runtime_user EQUAL -1 AND NOT runtime_header EQUAL -1)
          continue()
        endif()
        list(FIND random_users ${layer} random_user)
        if(NOT random_user EQUAL -1 AND header STREQUAL "platform/random.h")
          continue()
        endif()
      endif()
      list(APPEND bad "${file}: ${layer}/ includes ${header}")
    endforeach()
  endforeach()
endforeach()

# Game actions by number: a post, a subscription, an action made or compared with a literal id,
# or a file-local id constant.
set(bare_action_patterns
    "GameAction[ \t]*[({][ \t]*[0-9]"
    "GameAction[ \t]+[A-Za-z_]+[ \t]*[({][ \t]*[0-9]"
    "(subscribe|subscribe_action|post_action|handler_count|post_self)[ \t]*\\([ \t]*[0-9]"
    "_cast<(core::)?GameActionId>[ \t]*\\([ \t]*[0-9]"
    "(^|[^A-Za-z_])id\\(\\)[ \t]*[!=]=[ \t]*[0-9]"
    "int32_t[ \t]+[A-Za-z_]*_actions?(\\[\\])?[ \t]*=[ \t]*[{]?[ \t]*[0-9]")
list(JOIN bare_action_patterns "|" bare_action_regex)
foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY ${ROOT}/${layer})
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  list(REMOVE_ITEM files core/game_action_id.h)
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} hits REGEX "${bare_action_regex}")
    foreach(hit IN LISTS hits)
      string(STRIP "${hit}" hit)
      string(REPLACE ";" "," hit "${hit}")
      list(APPEND bad "${file}: a game action by number: ${hit}")
    endforeach()
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "the layer rule or the action catalogue is broken:\n  ${text}")
endif()
message(STATUS "layer rule holds; game actions are named")
