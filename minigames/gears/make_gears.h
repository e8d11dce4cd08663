#pragma once
// Builds a gears game from the settings table for the type table ("gears").

#include "minigames/common/mini_game_types.h"

namespace kovra::gears {

// Null, with the key and the reason on the error log, when the settings cannot make a game.
[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_gears(const corvel::XmlAttributesReader& table,
                                                               const std::string& id,
                                                               const minigames::MiniGameServices& services);

}  // namespace kovra::gears
