#pragma once
// Builds a quorbix game from the settings table for the type table ("quorbix").

#include "minigames/common/mini_game_types.h"

namespace kovra::quorbix {

// Null, with the key and the reason on the error log, when the settings cannot make a game.
[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_quorbix(const corvel::XmlAttributesReader& table,
                                                                 const std::string& id,
                                                                 const minigames::MiniGameServices& services);

}  // namespace kovra::quorbix
