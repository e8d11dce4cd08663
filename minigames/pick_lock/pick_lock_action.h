#pragma once
// The move the pick lock's key asks for: turn it to the iteration's angle, then push it to the
// iteration's depth. The numbers are what the host's game actions are chosen by.

#include <string>

namespace kovra::pick_lock {

enum PickLockAction : int { action_rotation = 0, action_pushing = 1 };

// "action_rotation", "action_pushing"; the empty text for any other value.
[[nodiscard]] std::string action_name(PickLockAction action);

}  // namespace kovra::pick_lock
