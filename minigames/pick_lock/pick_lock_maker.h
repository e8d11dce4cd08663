#pragma once
// The type table's maker for "pick_lock": the settings read from the table with the host's four
// phase callbacks, and the game created from them; a bad value or a hint font the skin lacks is
// reported and makes no game.

#include "minigames/common/mini_game_types.h"

namespace kovra::pick_lock {

[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_pick_lock(const corvel::XmlAttributesReader& table,
                                                                   const std::string& id,
                                                                   const minigames::MiniGameServices& services);

}  // namespace kovra::pick_lock
