#pragma once
// Configuration values of the campaign (application store).

#include "base/config/config_value.h"

#include <string>

namespace kovra::game::core {

// Folder of "campaign.xml" and the level files.
extern corvel::ConfigValueReadOnly<std::string> levels_dir;
// Every new score starts at 1,000,000,000 (for testing the shops and prizes).
extern corvel::ConfigValueReadOnly<bool> score_initial_infinity;

inline constexpr int infinite_initial_score = 1000000000;

}  // namespace kovra::game::core
