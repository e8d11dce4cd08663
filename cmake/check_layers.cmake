# The layer rule, checked: a file includes only headers of its own layer and of the layers its
# layer may use (README.md, "Layers"). Run by CTest:
#   cmake -DROOT=<source folder> -P cmake/check_layers.cmake
# Fails listing every include that reaches upward or sideways, between layers and between the
# rooms of a layer that has a room order. It also fails on a game action named by its bare number
# anywhere but the catalogue (core/actions/game_action_id.h), and on a key code or window message given a
# number of its own anywhere but platform/window_messages.h.

cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0057 NEW)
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
set(uses_main gui minigames platform base core logic framework corvel editors)
set(uses_gui minigames platform base core logic framework corvel)
set(uses_minigames corvel framework base)
# The developer editors are run-time modules the program loads; they drive the level editor's
# play screen, so they sit above gui/. The level editor's tests load the module's classes.
set(uses_editors gui logic framework corvel core base)
set(test_uses_gui editors)
set(layers platform base core logic framework corvel gui main minigames editors)

# Rooms (sub-folders) inside a layer, bottom-up, for the layers that have an order: each entry is
# a tier of rooms that may include the rooms of earlier tiers only, never one another. "." is the
# layer's own top folder (where a layer keeps <layer>_fwd.h, the list of its classes that headers
# name without their definitions, below every room). Tests, test helpers, fuzz targets and the layer's tools may reach every room. A room
# missing from its layer's order is an error, so that a new room gets its place.
set(room_exempt tests testing tools fuzz)
set(room_order_platform "." "headless sdl")
set(room_order_base "." "log" "debug files objects text" "io xml" "config math" "properties")
set(room_order_core "." "actions player skin" "campaign results" "session")
# The game rules: the settings they read and the level's geometry at the bottom; the objects'
# data below the objects, the task lists above them, then the generators that fill the lists,
# the level that loads it all, the bonuses and persons that act on a level, and the game on top.
# Each room asks the game through its own face (ObjContext, LevelContext, BonusContext,
# PersonsContext), which the game's GameContext widens.
set(room_order_logic
    "."
    "settings"
    "geometry"
    "actions objects_data"
    "objects"
    "tasks"
    "generators"
    "level"
    "bonuses"
    "persons"
    "game")
# The game's own GUI: the application's small parts (cursors, options, stopwatch), the field's
# movements and the level's files at the bottom; the drawing library, the brush effect built on it
# and the view's renderers, which draw with both, above them; then what the screens share (the
# fouls, the screen effects and level sounds of extras, the screens' helpers), the in-game interface
# and the screen system (session). The play desktop and the story screens stand on those; the level
# editor, the tutor and the menus work on the desktop; the mini-game host borrows the menus' boxes
# and the tutor's lessons; the play screen wires them all around its desktop (the desktop asks
# through its hooks); the campaign runs play and story screens, and its map sits on top.
set(room_order_gui
    "."
    "app field level"
    "lib"
    "brush"
    "view"
    "extras fouls screens"
    "interface session"
    "desktop story"
    "level_editor menus tutor"
    "minigame_host"
    "play"
    "campaign"
    "campaign_map")
set(room_order_minigames
    "."
    "common"
    "associations board_recovery carving combination_lock gears painter pick_lock pipe pipe_move puzzle puzzle_rotation quorbix radio walk"
    "registry")
set(room_order_editors "common" "editor property_wnd")
# The application framework: the utilities at the bottom; the demo's record format, image files,
# input events and pack files beside one another; the images and the software rasteriser that
# draws their triangles; the display, then the surface images that live on it and draw into its
# pixel format; fonts and sounds on top of images and the display; resources and widgets, which
# use them; the application that runs it all; and above it what reaches into the running
# application (web transfers, whose results a demo records, and the crash report with its
# dialogs). A room asks a room above it through its own face, which the upper room answers: the
# display asks the application (display/display_host.h) and the surface images it draws through
# (display/display_images.h), the widgets ask the application (widgets/widget_host.h).
set(room_order_framework
    "."
    "util"
    "demo image_files input pak"
    "image"
    "raster"
    "display"
    "surface"
    "fonts sound"
    "resources widgets"
    "app"
    "net"
    "crash")
set(room_order_corvel
    "."
    "a3d events look utils"
    "layout_editor"
    "skins"
    "controls quests"
    "screens"
    "shell")

# The tier of a room in an ordered layer (-1 when the room has no place).
function(room_tier layer room out)
  set(tier 0)
  foreach(rooms IN LISTS room_order_${layer})
    string(REPLACE " " ";" group "${rooms}")
    if(room IN_LIST group)
      set(${out} ${tier} PARENT_SCOPE)
      return()
    endif()
    math(EXPR tier "${tier} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# The room of a path below a layer: its first sub-folder, or "." for the layer's own files.
function(room_of path out)
  string(REGEX MATCH "^[a-z_]+/([a-z_0-9]+)/" match "${path}")
  if(match)
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "." PARENT_SCOPE)
  endif()
endfunction()

# The platform's run-time services that the game data and the game rules call as the game calls
# the C run-time and Win32 (text code pages, the seeded random generator, message boxes, file
# queries, opening files and the last system error). Devices (display, windows, sound, input)
# stay out of reach.
set(runtime_users core logic)
set(runtime_headers
    platform/text.h platform/random.h platform/message_box.h
    platform/file_system.h platform/last_error.h platform/file.h platform/path_resolver.h
    platform/damaged_file.h)

# The window messages, key codes and mouse-button bits are numbers only, kept once where the
# back-ends make them: every layer names a key or a message from that header.
set(input_codes_header platform/window_messages.h)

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
    # Both spellings count: an include in angle brackets reaches the same header.
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
      if(NOT header MATCHES "^([a-z_]+)/")
        continue()  # a header beside the file or a third-party one
      endif()
      set(target ${CMAKE_MATCH_1})
      list(FIND layers ${target} known)
      if(known EQUAL -1)
        continue()
      endif()
      if(target STREQUAL layer)
        if(room_order_${layer} AND NOT is_test)
          room_of(${file} from_room)
          room_of(${header} to_room)
          if(NOT from_room IN_LIST room_exempt AND NOT from_room STREQUAL to_room)
            room_tier(${layer} ${from_room} from_tier)
            room_tier(${layer} ${to_room} to_tier)
            if(from_tier EQUAL -1)
              list(APPEND bad "${file}: room ${layer}/${from_room} has no place in the layer's room order")
            elseif(to_tier EQUAL -1 OR NOT to_tier LESS from_tier)
              list(APPEND bad "${file}: room ${layer}/${from_room} includes ${header}, a room at or above its own")
            endif()
          endif()
        endif()
        continue()
      endif()
      list(FIND uses_${layer} ${target} allowed)
      if(NOT allowed EQUAL -1)
        continue()
      endif()
      if(is_test AND target IN_LIST test_uses_${layer})
        continue()
      endif()
      if(target STREQUAL "platform")
        if(is_test OR "${header}" STREQUAL "${input_codes_header}")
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
# a file-local id constant, or a comment that names one by its number.
set(bare_action_patterns
    "GameAction[ \t]*[({][ \t]*[0-9]"
    "GameAction[ \t]+[A-Za-z_]+[ \t]*[({][ \t]*[0-9]"
    "(subscribe|subscribe_action|post_action|handler_count|post_self)[ \t]*\\([ \t]*[0-9]"
    "_cast<(core::)?GameActionId>[ \t]*\\([ \t]*[0-9]"
    "(^|[^A-Za-z_])id\\(\\)[ \t]*[!=]=[ \t]*[0-9]"
    "int32_t[ \t]+[A-Za-z_]*_actions?(\\[\\])?[ \t]*=[ \t]*[{]?[ \t]*[0-9]"
    "//.*(^|[^A-Za-z_])[Aa]ctions?[ \t]+[0-9]")
list(JOIN bare_action_patterns "|" bare_action_regex)
foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY ${ROOT}/${layer})
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  list(REMOVE_ITEM files core/actions/game_action_id.h)
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} hits REGEX "${bare_action_regex}")
    foreach(hit IN LISTS hits)
      string(STRIP "${hit}" hit)
      string(REPLACE ";" "," hit "${hit}")
      list(APPEND bad "${file}: a game action by number: ${hit}")
    endforeach()
  endforeach()
endforeach()

# Key codes and window messages by number: a constant named like the header's names (vk_, wm_,
# mk_, key_x, kKeyX, screen_message_), or a window message made or compared with a literal.
set(input_number "(0x[0-9A-Fa-f]+|[0-9]+)u?[ \t]*[,;]")
set(key_names_lower "(back|backspace|enter|return|escape|space|tab|shift|control|ctrl|alt|left|right|up|down|home|end|delete|insert|plus|minus|f[0-9]+|[a-z0-9])")
set(key_names_upper "(Back|Backspace|Enter|Return|Escape|Space|Tab|Shift|Control|Ctrl|Alt|Home|Delete|Insert|F[0-9]+|[A-Z0-9])")
set(input_code_patterns
    "(^|[^A-Za-z0-9])(vk|wm|mk)_[A-Za-z0-9_]+[ \t]*=[ \t]*${input_number}"
    "key_${key_names_lower}[ \t]*=[ \t]*${input_number}"
    "(^|[^A-Za-z0-9_])k[A-Za-z]*Key${key_names_upper}[ \t]*=[ \t]*${input_number}"
    "(^|[^A-Za-z0-9_])k[A-Z][A-Za-z]*(Enter|Space|Return|Backspace|F[0-9]+)[ \t]*=[ \t]*${input_number}"
    "screen_message_[a-z_]+[ \t]*=[ \t]*[0-9]"
    "on_window_message[ \t]*\\([ \t]*[0-9]"
    "message[ \t]*(=|==)[ \t]*0x[0-9A-Fa-f]")
foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY ${ROOT}/${layer})
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  list(REMOVE_ITEM files platform/window_messages.h)
  foreach(file IN LISTS files)
    # Lines that could hold one first (CMake's expressions take few groups), then each pattern.
    file(STRINGS ${ROOT}/${file} lines REGEX "(vk|wm|mk|[Kk]ey|message|Enter|Escape|Space|Return|Backspace|F[0-9])")
    foreach(line IN LISTS lines)
      foreach(pattern IN LISTS input_code_patterns)
        if(line MATCHES "${pattern}")
          string(STRIP "${line}" hit)
          list(APPEND bad "${file}: a key code or window message by number: ${hit}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/check_definitions.cmake)

if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "the layer rule, the action catalogue or the input codes are broken:\n  ${text}")
endif()
message(STATUS "layer rule holds; every room defines what it declares; game actions are named; key codes and window messages come from their header")
