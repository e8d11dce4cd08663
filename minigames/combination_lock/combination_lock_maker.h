#pragma once
// The type table's entry for "combination_lock": settings from the table with the base's
// callbacks, then the game; null after a report when a value is bad. The host's test button
// runs check_combination_lock.

#include "minigames/common/mini_game_types.h"

namespace kovra::combination_lock {

[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_combination_lock(const corvel::XmlAttributesReader& table,
                                                                          const std::string& id,
                                                                          const minigames::MiniGameServices& services);
// CombinationLock::check on a combination lock; nothing on another game.
void check_combination_lock(corvel::MiniGameBase& game);

}  // namespace kovra::combination_lock
