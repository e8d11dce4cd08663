#include "minigames/combination_lock/combination_lock_maker.h"

#include "minigames/combination_lock/combination_lock.h"
#include "minigames/combination_lock/combination_lock_settings.h"
#include "minigames/common/mini_game_report.h"

namespace kovra::combination_lock {

std::unique_ptr<corvel::MiniGameBase> make_combination_lock(const corvel::XmlAttributesReader& table,
                                                            const std::string& id,
                                                            const minigames::MiniGameServices& services)
{
    return minigames::create_or_report(services, id, [&]() -> std::unique_ptr<corvel::MiniGameBase> {
        auto settings = std::make_shared<CombinationLockSettings>(table, id, services.mouse_position);
        settings->set_callbacks(services.mouse_position, services.action_23, services.action_24);
        auto game = std::make_unique<CombinationLock>();
        game->create(settings);
        return game;
    });
}

void check_combination_lock(corvel::MiniGameBase& game)
{
    if (auto* lock = dynamic_cast<CombinationLock*>(&game))
        lock->check();
}

}  // namespace kovra::combination_lock
