/*
 * Defines the read-only configuration values that the header declares, each tied to its "debug/"
 * key and to a default given as second argument, false for the four flags.
 */
#include "logic/level/level_marking_config.h"

namespace kovra::game::logic {

corvel::ConfigValueReadOnly<bool> check_level_marking("debug/@check_level_marking", false);
corvel::ConfigValueReadOnly<bool> check_empty_places("debug/@check_empty_places", false);
corvel::ConfigValueReadOnly<bool> check_places_in_window("debug/@check_places_in_window", false);
corvel::ConfigValueReadOnly<bool> skip_checking_playlists("debug/@skip_checking_playlists", false);
corvel::ConfigValueReadOnly<std::string> play_mode_prefer("debug/@play_mode_prefer", std::string());

}  // namespace kovra::game::logic
