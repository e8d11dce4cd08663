/*
 * Defines the configuration values the mini-games share, tying each to its key and default.
 */
#include "minigames/common/minigame_config.h"

namespace kovra::minigames {

corvel::ConfigValueReadOnly<bool> cheating("debug/@cheating", false);
corvel::ConfigValueReadOnly<bool> debug_out("debug/@debug_out", false);
corvel::ConfigValueReadOnly<bool> draw_control_rect("debug/@draw_control_rect", false);
// The key has two underscores after "puzzle" where the variable has one; the key's spelling is
// what has to match the stored configuration.
corvel::ConfigValueReadOnly<bool> puzzle_pieces_set_orig_positions("debug/@puzzle__pieces_set_orig_positions", false);
corvel::ConfigValueReadOnly<bool> puzzle_show_small_pieces("debug/@puzzle__show_small_pieces", false);
corvel::ConfigValueReadOnly<bool> pick_lock_disable_iterations("debug/@pick_lock_disable_iterations", false);
corvel::ConfigValueReadOnly<float> place_radius("editor/@place_radius", 3.0f);
// Width and height fall back separately, so storing only a width of 800 gives 800 by 768.
corvel::ConfigValueReadOnly<int> screen_lx("screen/@lx", 1024);
corvel::ConfigValueReadOnly<int> screen_ly("screen/@ly", 768);

}  // namespace kovra::minigames
