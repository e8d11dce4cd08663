#pragma once
// The mini-games by type name, in the order the host compares them: the host screen, the
// mini-game demo and the tests build a game here from its type, the settings table
// ("mini_games.xml") and the game's id.

#include "minigames/common/mini_game_types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::minigames {

// Every mini-game type, in the host's order of comparison.
[[nodiscard]] const std::vector<MiniGameType>& mini_game_types();

// The created game, or null when no type has that name.
[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> create_mini_game(std::string_view type,
                                                                     const corvel::XmlAttributesReader& table,
                                                                     const std::string& id,
                                                                     const MiniGameServices& services);

}  // namespace kovra::minigames
