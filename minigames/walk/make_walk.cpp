/*
 * Builds a walk game in a fixed order: the settings are read from the table, given their
 * callbacks, and then handed to the game.
 */
#include "minigames/walk/make_walk.h"

#include "minigames/walk/walk.h"

#include "minigames/common/mini_game_report.h"

namespace kovra::walk {

std::unique_ptr<corvel::MiniGameBase> make_walk(const corvel::XmlAttributesReader& table, const std::string& id,
                                                const minigames::MiniGameServices& services)
{
    return minigames::create_or_report(services, id, [&]() -> std::unique_ptr<corvel::MiniGameBase> {
        auto settings = std::make_shared<WalkSettings>(table, id, services.mouse_position);
        settings->set_callbacks(services.mouse_position, services.action_23, services.action_24);
        auto game = std::make_unique<Walk>();
        game->create(settings);
        // The outcome of create() is read through ready(); an unready game is destroyed here with
        // its unique_ptr.
        if (!game->ready())
            return nullptr;
        return game;
    });
}

}  // namespace kovra::walk
