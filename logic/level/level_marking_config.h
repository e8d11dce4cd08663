#pragma once
// The developer switches of level loading in the application configuration store: which
// checks of the marking run when a level loads, and which play mode a new game prefers.

#include "base/config/config_value.h"

#include <string>

namespace kovra::game::logic {

extern corvel::ConfigValueReadOnly<bool> check_level_marking;        // "debug/@check_level_marking", false
extern corvel::ConfigValueReadOnly<bool> check_empty_places;         // "debug/@check_empty_places", false
extern corvel::ConfigValueReadOnly<bool> check_places_in_window;     // "debug/@check_places_in_window", false
extern corvel::ConfigValueReadOnly<bool> skip_checking_playlists;    // "debug/@skip_checking_playlists", false
extern corvel::ConfigValueReadOnly<std::string> play_mode_prefer;    // "debug/@play_mode_prefer", empty

}  // namespace kovra::game::logic
