/*
 * Turns a table entry into a ready game: the settings are read first, the hint font is checked
 * against the skin, and only then is the game built and handed the settings. A failure at any of
 * these steps leaves the lambda as an exception, before a game is returned to create_or_report.
 */
#include "minigames/pick_lock/pick_lock_maker.h"

#include "minigames/common/mini_game_report.h"
#include "minigames/pick_lock/pick_lock.h"
#include "minigames/pick_lock/pick_lock_settings.h"

#include <stdexcept>

namespace kovra::pick_lock {

namespace {

// An empty host must stay an empty callback: PickLockSettings tests its callbacks before calling
// them, and a lambda wrapped round an empty std::function would pass that test and then throw
// bad_function_call.
PickLockSettings::PhaseCallback by_move(const std::function<void(int)>& host)
{
    if (!host)
        return {};
    return [host](PickLockAction action) { host(static_cast<int>(action)); };
}

}  // namespace

std::unique_ptr<corvel::MiniGameBase> make_pick_lock(const corvel::XmlAttributesReader& table, const std::string& id,
                                                    const minigames::MiniGameServices& services)
{
    return minigames::create_or_report(services, id, [&]() -> std::unique_ptr<corvel::MiniGameBase> {
        auto settings = std::make_shared<PickLockSettings>(
            table, id, services.mouse_position, by_move(services.pick_lock_phase_changed),
            by_move(services.pick_lock_warning_finished), services.pick_lock_success_click_finished,
            services.pick_lock_foul_finished);
        if (const auto font = settings->missing_font())
            throw std::runtime_error("the font \"" + *font + "\" named under " + id + " is not in the skin");
        settings->set_callbacks(services.mouse_position, services.action_23, services.action_24);
        auto game = std::make_unique<PickLock>(minigames::GameMedia::skin(services.sound_levels));
        game->create(settings);
        return game;
    });
}

}  // namespace kovra::pick_lock
