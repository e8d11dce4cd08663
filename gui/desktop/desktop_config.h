/*
 * Declares the settings that the desktop's drawing and frame step read through value() at the
 * moment of use. The objects live in one source file and are shared by the files that include this
 * header. Initialisers of globals in other files should not read them, as the order of
 * construction across files is not fixed.
 */
#pragma once
// The configuration values the play desktop reads, each bound to its key with its default.

#include "base/config/config_value.h"

#include <string>

namespace kovra::game::gui::desktop_config {

extern const corvel::ConfigValueReadOnly<bool> cheating;                     // "debug/@cheating"
// When on, a completed mission leaves the level at once, with no bonuses, result record or
// complete screen, and the tutor is not run.
extern const corvel::ConfigValueReadOnly<bool> check_level_complete_ability;  // "debug/@check_level_complete_ability"
extern const corvel::ConfigValueReadOnly<bool> play_open_obj;               // "debug/@play_open_obj"
extern const corvel::ConfigValueReadOnly<float> camera_speed;               // "game/@camera_speed"
extern const corvel::ConfigValueReadOnly<unsigned> scrolling_zone_width;    // "game/@scrolling_zone_width"
// Measured in the game's play time, the same clock as last_ghost_kick_time, to which it is added.
extern const corvel::ConfigValueReadOnly<float> ghost_kick_time;            // "game/@ghost_kick_time"
extern const corvel::ConfigValueReadOnly<float> error_for_foul;             // "bad_clicks/@error_for_foul"
extern const corvel::ConfigValueReadOnly<float> fairy_interval_min;         // "fairy/@appear_interval_min"
extern const corvel::ConfigValueReadOnly<float> fairy_interval_max;         // "fairy/@appear_interval_max"
extern const corvel::ConfigValueReadOnly<bool> draw_fps;                    // "debug/@draw_fps"
extern const corvel::ConfigValueReadOnly<bool> draw_stats;                  // "debug/@draw_stats"
extern const corvel::ConfigValueReadOnly<bool> draw_shapes;                 // "debug/@draw_shapes"
extern const corvel::ConfigValueReadOnly<bool> draw_shapes_rects;           // "debug/@draw_shapes_rects"
extern const corvel::ConfigValueReadOnly<bool> draw_level_name;             // "debug/@draw_level_name"
extern const corvel::ConfigValueReadOnly<std::string> fps_out_pos;          // "debug/@fps_out_pos", "x;y"
extern const corvel::ConfigValueReadOnly<bool> create_task_list_contours;   // "debug/@create_task_list_contours"
extern const corvel::ConfigValueReadOnly<int> dark_alpha;  // "draw/@dyn_obj_in_separate_window__dark_alpha"
// With screen_ly, the size of the opaque fill that starts a frame; the renderers get the control's
// own dimensions instead.
extern const corvel::ConfigValueReadOnly<int> screen_lx;   // "screen/@lx"
extern const corvel::ConfigValueReadOnly<int> screen_ly;   // "screen/@ly"

}  // namespace kovra::game::gui::desktop_config
