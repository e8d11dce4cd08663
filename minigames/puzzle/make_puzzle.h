#pragma once
// The type table's maker of "puzzle": settings from the table with the host's action-20
// callback, then the game; null (after a report) when a value does not convert or the pictures
// do not load.

#include "minigames/common/mini_game_types.h"

namespace kovra::puzzle {

[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_puzzle(const corvel::XmlAttributesReader& table,
                                                                 const std::string& id,
                                                                 const minigames::MiniGameServices& services);

}  // namespace kovra::puzzle
