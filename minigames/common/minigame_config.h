#pragma once
// The application configuration values the mini-games read: debug switches, the radius of the
// editors' point markers and the design size of the screen. One instance per key serves every
// mini-game; each takes its default when the store loads without the key.

#include "base/config/config_value.h"

namespace kovra::minigames {

extern corvel::ConfigValueReadOnly<bool> cheating;                         // "debug/@cheating", false
extern corvel::ConfigValueReadOnly<bool> debug_out;                        // "debug/@debug_out", false
extern corvel::ConfigValueReadOnly<bool> draw_control_rect;                // "debug/@draw_control_rect", false
extern corvel::ConfigValueReadOnly<bool> puzzle_pieces_set_orig_positions; // "debug/@puzzle__pieces_set_orig_positions"
extern corvel::ConfigValueReadOnly<bool> puzzle_show_small_pieces;         // "debug/@puzzle__show_small_pieces"
extern corvel::ConfigValueReadOnly<bool> pick_lock_disable_iterations;     // "debug/@pick_lock_disable_iterations"
extern corvel::ConfigValueReadOnly<float> place_radius;                    // "editor/@place_radius", 3.0
extern corvel::ConfigValueReadOnly<int> screen_lx;                         // "screen/@lx", 1024
extern corvel::ConfigValueReadOnly<int> screen_ly;                         // "screen/@ly", 768

}  // namespace kovra::minigames
