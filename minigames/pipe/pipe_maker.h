#pragma once
// The type table's entry for "pipe": settings from the table (with the host's pipe-turn
// callback, game action `gears_event_3`), then the game; null after a report when a value is bad.

#include "minigames/common/mini_game_types.h"

namespace kovra::pipe {

[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_pipe_game(const corvel::XmlAttributesReader& table,
                                                                   const std::string& id,
                                                                   const minigames::MiniGameServices& services);

}  // namespace kovra::pipe
