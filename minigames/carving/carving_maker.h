#pragma once
// The type table's entry for "carving": settings from the table with the host's screen, the
// system cursor's query and command and the base's callbacks, then the game; null after a report
// when a value is bad.

#include "minigames/common/mini_game_types.h"

namespace kovra::carving {

[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_carving(const corvel::XmlAttributesReader& table,
                                                                 const std::string& id,
                                                                 const minigames::MiniGameServices& services);

}  // namespace kovra::carving
