#pragma once
// The type table's maker for the games whose settings take their own action callback: the
// settings read from the table, checked, and the game created from them. Anything that makes no
// game (a value that does not convert, values the game cannot play with, pictures it cannot
// do without) is written to the error log with the table's key, and the answer is null.

#include "minigames/common/game_media.h"
#include "minigames/common/mini_game_types.h"

#include "base/log/log.h"

#include <exception>
#include <memory>
#include <string>

namespace kovra::minigames {

// Settings(table, id, mouse, action) must offer problem() (empty when playable); Game must offer
// ready() after create and take the skin's media with its sounds in levels.
template <class Game, class Settings>
std::unique_ptr<corvel::MiniGameBase> make_checked_game(const char* type, const corvel::XmlAttributesReader& table,
                                                        const std::string& id,
                                                        const corvel::MiniGameSettingsBase::MousePosition& mouse,
                                                        const corvel::MiniGameSettingsBase::Action& action,
                                                        Tulo::AppSoundLevels* levels)
{
    std::shared_ptr<Settings> settings;
    try {
        settings = std::make_shared<Settings>(table, id, mouse, action);
    } catch (const std::exception& e) {
        error_log << "mini_games.xml: the " << type << " settings \"" << id << "\" cannot be read: " << e.what()
                  << std::endl;
        return nullptr;
    }
    if (const std::string problem = settings->problem(); !problem.empty()) {
        error_log << "mini_games.xml: " << problem << std::endl;
        return nullptr;
    }
    auto game = std::make_unique<Game>(GameMedia::skin(levels));
    game->create(settings);
    if (!game->ready())
        return nullptr;
    return game;
}

}  // namespace kovra::minigames
