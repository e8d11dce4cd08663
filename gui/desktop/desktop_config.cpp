/*
 * Defines the desktop's configuration values, each tied to a key and the default given beside it.
 * The include is more than a formality: a const object at namespace scope is private to its file
 * unless an earlier extern declaration is in sight, so without the header these definitions would
 * not link with their users.
 */
#include "gui/desktop/desktop_config.h"

namespace kovra::game::gui::desktop_config {

const corvel::ConfigValueReadOnly<bool> cheating("debug/@cheating", false);
const corvel::ConfigValueReadOnly<bool> check_level_complete_ability("debug/@check_level_complete_ability", false);
const corvel::ConfigValueReadOnly<bool> play_open_obj("debug/@play_open_obj", false);
const corvel::ConfigValueReadOnly<float> camera_speed("game/@camera_speed", 100.0f);
const corvel::ConfigValueReadOnly<unsigned> scrolling_zone_width("game/@scrolling_zone_width", 200);
const corvel::ConfigValueReadOnly<float> ghost_kick_time("game/@ghost_kick_time", 0.5f);
// A divisor in choose_cursor(), so it must not be zero. With the default 5, an error of 2.5 draws
// the cursor at half alpha.
const corvel::ConfigValueReadOnly<float> error_for_foul("bad_clicks/@error_for_foul", 5.0f);
const corvel::ConfigValueReadOnly<float> fairy_interval_min("fairy/@appear_interval_min", 10.0f);
// The top of the fairy's random delay; keep it no smaller than the minimum, since the delay is min
// + (max - min) * a random fraction.
const corvel::ConfigValueReadOnly<float> fairy_interval_max("fairy/@appear_interval_max", 15.0f);
const corvel::ConfigValueReadOnly<bool> draw_fps("debug/@draw_fps", false);
const corvel::ConfigValueReadOnly<bool> draw_stats("debug/@draw_stats", false);
const corvel::ConfigValueReadOnly<bool> draw_shapes("debug/@draw_shapes", false);
const corvel::ConfigValueReadOnly<bool> draw_shapes_rects("debug/@draw_shapes_rects", false);
const corvel::ConfigValueReadOnly<bool> draw_level_name("debug/@draw_level_name", false);
const corvel::ConfigValueReadOnly<std::string> fps_out_pos("debug/@fps_out_pos", "0;0");
const corvel::ConfigValueReadOnly<bool> create_task_list_contours("debug/@create_task_list_contours", false);
const corvel::ConfigValueReadOnly<int> dark_alpha("draw/@dyn_obj_in_separate_window__dark_alpha", 150);
const corvel::ConfigValueReadOnly<int> screen_lx("screen/@lx", 1024);
const corvel::ConfigValueReadOnly<int> screen_ly("screen/@ly", 768);

}  // namespace kovra::game::gui::desktop_config
