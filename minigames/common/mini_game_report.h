#pragma once
// Builds a game from its settings table, or reports why it cannot: a settings value that is bad
// (a conversion that fails, a value the game refuses) ends in a log record naming the table's
// file, the game's id and the key, and no game. The program goes on.

#include "minigames/common/game_media.h"
#include "minigames/common/mini_game_types.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace kovra::minigames {

// The game make() built, or null after the report when it threw.
[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> create_or_report(
    const MiniGameServices& services, const std::string& id,
    const std::function<std::unique_ptr<corvel::MiniGameBase>()>& make);

// The maker for a game whose settings take (table, id, mouse) and post through the settings base.
// A game that takes media gets the skin's, its sounds in the host's application.
template <class Game, class Settings>
std::unique_ptr<corvel::MiniGameBase> make_game(const corvel::XmlAttributesReader& table, const std::string& id,
                                                const MiniGameServices& services)
{
    return create_or_report(services, id, [&]() -> std::unique_ptr<corvel::MiniGameBase> {
        auto settings = std::make_shared<Settings>(table, id, services.mouse_position);
        settings->set_callbacks(services.mouse_position, services.action_23, services.action_24);
        std::unique_ptr<Game> game;
        if constexpr (std::is_constructible_v<Game, GameMedia>)
            game = std::make_unique<Game>(GameMedia::skin(services.sound_levels));
        else
            game = std::make_unique<Game>();
        game->create(settings);
        return game;
    });
}

}  // namespace kovra::minigames
