/*
 * Defines the configuration values of the game rules, each tied to a key and a default.
 */
#include "logic/settings/game_rule_config.h"

namespace kovra::game::logic {

corvel::ConfigValueReadOnly<int> num_lifes("game/@num_lifes", 3);
corvel::ConfigValueReadOnly<bool> tips_infinity("debug/@tips_infinity", false);
corvel::ConfigValueReadOnly<int> screen_lx("screen/@lx", 1024);
corvel::ConfigValueReadOnly<int> screen_ly("screen/@ly", 768);
// Shares its key with screen_ly, so one stored height serves both; their defaults should stay
// equal, as either may write it.
corvel::ConfigValueReadOnly<int> person_screen_ly("screen/@ly", 768);
corvel::ConfigValueReadOnly<bool> check_level_complete_ability("debug/@check_level_complete_ability", false);
corvel::ConfigValueReadOnly<bool> disable_auto_mission_complete("debug/@disable_auto_mission_complete", false);
corvel::ConfigValueReadOnly<bool> cheating("debug/@cheating", false);

}  // namespace kovra::game::logic
