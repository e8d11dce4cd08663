#include "minigames/common/mini_game_types.h"

#include "minigames/board_recovery/board_recovery.h"
#include "minigames/board_recovery/board_recovery_settings.h"
#include "minigames/pipe_move/pipe_move.h"
#include "minigames/pipe_move/pipe_move_settings.h"

#include "base/log.h"
#include "base/xml_attributes_reader.h"

namespace kovra::minigames {

namespace {

// A game whose settings take (table, base path, mouse) and post through the settings base.
// A bad settings value is reported with the game's id and the key; no game is made then.
template <class Game, class Settings>
std::unique_ptr<corvel::MiniGameBase> make_game(const corvel::XmlAttributesReader& table, const std::string& id,
                                                const MiniGameServices& services)
{
    std::shared_ptr<Settings> settings;
    try {
        settings = std::make_shared<Settings>(table, id, services.mouse_position);
    } catch (const std::exception& e) {
        error_log << "mini_games.xml: the settings of \"" << id << "\" are bad: " << e.what() << std::endl;
        return nullptr;
    }
    settings->set_callbacks(services.mouse_position, services.action_23, services.action_24);
    auto game = std::make_unique<Game>();
    game->create(settings);
    return game;
}

}  // namespace

const std::vector<MiniGameType>& mini_game_types()
{
    // One line per game, in the host's order: gears, puzzle, pipe, quorbix, combination_lock,
    // board_recovery, walk, painter, pipe_move, radio, associations, carving, pick_lock,
    // puzzle_rotation.
    static const std::vector<MiniGameType> types = {
        {"board_recovery", make_game<board_recovery::BoardRecovery, board_recovery::BoardRecoverySettings>, nullptr},
        {"pipe_move", make_game<pipe_move::PipeMove, pipe_move::PipeMoveSettings>,
         [](corvel::MiniGameBase& game, bool down) {
             if (auto* pipe = dynamic_cast<pipe_move::PipeMove*>(&game))
                 pipe->set_water_running(down);
         }},
    };
    return types;
}

std::unique_ptr<corvel::MiniGameBase> create_mini_game(std::string_view type, const corvel::XmlAttributesReader& table,
                                                       const std::string& id, const MiniGameServices& services)
{
    for (const MiniGameType& entry : mini_game_types()) {
        if (entry.name == type)
            return entry.make(table, id, services);
    }
    return nullptr;
}

bool press_test_button(std::string_view type, corvel::MiniGameBase& game, bool down)
{
    for (const MiniGameType& entry : mini_game_types()) {
        if (entry.name == type && entry.test_button) {
            entry.test_button(game, down);
            return true;
        }
    }
    return false;
}

}  // namespace kovra::minigames
