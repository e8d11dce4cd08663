#pragma once
// A look into a player's saved game of a level without taking it: the campaign map tells from it
// how many objects are still to find. The save is read into a game of its own, which touches
// neither the player's progress nor the save (a damaged save is simply not counted here; the
// level's own start keeps it aside).

#include "core/core_fwd.h"

#include <optional>
#include <string>

namespace kovra::game::gui {

// The objects still to find in the logged-in player's saved game of the level (by its campaign
// id); nothing when there is no such save or it cannot be read.
[[nodiscard]] std::optional<int> objects_left_in_level_save(core::Session& session, const std::string& level_id);

}  // namespace kovra::game::gui
