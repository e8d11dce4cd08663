#pragma once
// The type table's maker of "walk" games.

#include "minigames/common/mini_game_types.h"

namespace kovra::walk {

// Null, with a report naming the table and the key or the data file, when the settings do not
// read or the walls or paths file is damaged.
[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_walk(const corvel::XmlAttributesReader& table,
                                                              const std::string& id,
                                                              const minigames::MiniGameServices& services);

}  // namespace kovra::walk
