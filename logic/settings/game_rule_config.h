#pragma once
// The settings of the game rules in the application configuration store. Each value writes
// its default into the store when the key is missing there and holds the store's value once
// the store has loaded its values.

#include "base/config/config_value.h"

namespace kovra::game::logic {

extern corvel::ConfigValueReadOnly<int> num_lifes;                       // "game/@num_lifes", 3
extern corvel::ConfigValueReadOnly<bool> tips_infinity;                  // "debug/@tips_infinity", false
extern corvel::ConfigValueReadOnly<int> screen_lx;                       // "screen/@lx", 1024
extern corvel::ConfigValueReadOnly<int> screen_ly;                       // "screen/@ly", 768
extern corvel::ConfigValueReadOnly<int> person_screen_ly;                // "screen/@ly", 768: the persons' own
extern corvel::ConfigValueReadOnly<bool> check_level_complete_ability;   // "debug/@check_level_complete_ability"
extern corvel::ConfigValueReadOnly<bool> disable_auto_mission_complete;  // "debug/@disable_auto_mission_complete"
extern corvel::ConfigValueReadOnly<bool> cheating;                       // "debug/@cheating", false

}  // namespace kovra::game::logic
