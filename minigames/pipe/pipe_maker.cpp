/*
 * Builds a playable pipe game inside a callback run by create_or_report, so that an exception from
 * the settings ends in a report and a null result.
 */
#include "minigames/pipe/pipe_maker.h"

#include "minigames/common/mini_game_report.h"
#include "minigames/pipe/pipe_connection.h"
#include "minigames/pipe/pipe_settings.h"

namespace kovra::pipe {

std::unique_ptr<corvel::MiniGameBase> make_pipe_game(const corvel::XmlAttributesReader& table, const std::string& id,
                                                     const minigames::MiniGameServices& services)
{
    return minigames::create_or_report(services, id, [&]() -> std::unique_ptr<corvel::MiniGameBase> {
        // The pipe's settings take their own action callback; the base's three stay empty.
        auto settings = std::make_shared<PipeSettings>(table, id, services.mouse_position, services.pipe_action);
        auto game = std::make_unique<PipeConnection>(minigames::GameMedia::skin(services.sound_levels));
        // create runs before the game is returned, so the caller gets no game that still lacks its
        // settings.
        game->create(settings);
        return game;
    });
}

}  // namespace kovra::pipe
