#pragma once
// Checks of a campaign's description for what would leave a player stuck for good: a level
// without actions never completes, and a level (or group) whose activation list names no level
// of its chapter, or that waits for itself through others, never opens. Each is the fatal
// error std::runtime_error naming the level; the campaign built from the process's campaign
// file adds the file's name (rethrow_naming_campaign_file).

#include "core/campaign/level_action_descriptor.h"

#include <functional>
#include <string>
#include <vector>

namespace kovra::game::core {

// Throws when the level has no actions; level_name is its id.
void check_level_has_actions(const LevelActions& actions, const std::string& level_name);

// `waits_for[i]` lists the indices that level (or group) i of one chapter waits for. Throws
// when an index is negative or not below the count, or when the waits go round in a circle.
// name(i) is what the message calls entry i ("level 0;2").
void check_activation(const std::vector<std::vector<int>>& waits_for, const std::function<std::string(int)>& name);

}  // namespace kovra::game::core
