/*
 * Lets the host build the combination lock and run its check through the base type: creation goes
 * through the shared make_game template, and the check casts back to the concrete game.
 */
#include "minigames/combination_lock/combination_lock_maker.h"

#include "minigames/combination_lock/combination_lock.h"
#include "minigames/combination_lock/combination_lock_settings.h"
#include "minigames/common/mini_game_report.h"

namespace kovra::combination_lock {

std::unique_ptr<corvel::MiniGameBase> make_combination_lock(const corvel::XmlAttributesReader& table,
                                                            const std::string& id,
                                                            const minigames::MiniGameServices& services)
{
    return minigames::make_game<CombinationLock, CombinationLockSettings>(table, id, services);
}

void check_combination_lock(corvel::MiniGameBase& game)
{
    // The pointer form of the cast gives null for another game instead of throwing.
    if (auto* lock = dynamic_cast<CombinationLock*>(&game))
        lock->check();
}

}  // namespace kovra::combination_lock
