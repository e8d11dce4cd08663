#pragma once
// The type table's entry for "associations": settings from the table (the looks' skin paths
// start with "menu/" + the element's "screen_skin_name", as the host screen's own do) with the
// host's root control, then the game; null after a report when a value is bad. The host's
// check button runs check_associations on its press.

#include "minigames/common/mini_game_types.h"

namespace kovra::associations {

[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_associations(const corvel::XmlAttributesReader& table,
                                                                      const std::string& id,
                                                                      const minigames::MiniGameServices& services);
// Associations::check on the press of the check button; nothing on another game.
void check_associations(corvel::MiniGameBase& game, bool down);

}  // namespace kovra::associations
