/*
 * Turns a mini-game's type name into a running game. create_mini_game searches the list that
 * mini_game_types keeps and passes the settings table, id and host services to the matching
 * entry's maker. Two games are built by the template below, the others by makers from their own
 * folders. An entry may also carry the action the host's test button triggers.
 */
#include "minigames/common/mini_game_types.h"

#include "minigames/board_recovery/board_recovery.h"
#include "minigames/board_recovery/board_recovery_settings.h"
#include "minigames/carving/carving_maker.h"
#include "minigames/combination_lock/combination_lock_maker.h"
#include "minigames/common/mini_game_report.h"
#include "minigames/gears/make_gears.h"
#include "minigames/pipe/pipe_maker.h"
#include "minigames/pipe_move/pipe_move.h"
#include "minigames/pipe_move/pipe_move_settings.h"
#include "minigames/quorbix/make_quorbix.h"

#include "base/xml_attributes_reader.h"

namespace kovra::minigames {

namespace {

// A game whose settings take (table, id, mouse) and post through the settings base.
template <class Game, class Settings>
std::unique_ptr<corvel::MiniGameBase> make_game(const corvel::XmlAttributesReader& table, const std::string& id,
                                                const MiniGameServices& services)
{
    // The lambda holds the arguments by reference, so it may run only while this call is active
    // and must not be stored.
    return create_or_report(services, id, [&]() -> std::unique_ptr<corvel::MiniGameBase> {
        auto settings = std::make_shared<Settings>(table, id, services.mouse_position);
        // Callbacks go in before create receives the settings, so the game can already use them
        // there.
        settings->set_callbacks(services.mouse_position, services.action_23, services.action_24);
        auto game = std::make_unique<Game>();
        game->create(settings);
        return game;
    });
}

void check_lock(corvel::MiniGameBase& game, bool down)
{
    // A call with false is ignored, so one click gives one check.
    if (down)
        combination_lock::check_combination_lock(game);
}

void run_water(corvel::MiniGameBase& game, bool down)
{
    // Both states are passed on, so releasing the button stops the water; a game of another class
    // is left alone.
    if (auto* pipe = dynamic_cast<pipe_move::PipeMove*>(&game))
        pipe->set_water_running(down);
}

}  // namespace

const std::vector<MiniGameType>& mini_game_types()
{
    // One line per game, in the host's order: gears, puzzle, pipe, quorbix, combination_lock,
    // board_recovery, walk, painter, pipe_move, radio, associations, carving, pick_lock,
    // puzzle_rotation.
    static const std::vector<MiniGameType> types = {
        {"gears", gears::make_gears},
        {"pipe", pipe::make_pipe_game},
        {"quorbix", quorbix::make_quorbix},
        {"combination_lock", combination_lock::make_combination_lock, check_lock},
        {"board_recovery", make_game<board_recovery::BoardRecovery, board_recovery::BoardRecoverySettings>},
        {"pipe_move", make_game<pipe_move::PipeMove, pipe_move::PipeMoveSettings>, run_water},
        {"carving", carving::make_carving},
    };
    // The list is built on the first call and lives until the program ends, so the reference stays
    // valid.
    return types;
}

std::unique_ptr<corvel::MiniGameBase> create_mini_game(std::string_view type, const corvel::XmlAttributesReader& table,
                                                       const std::string& id, const MiniGameServices& services)
{
    for (const MiniGameType& entry : mini_game_types()) {
        if (entry.name == type)
            return entry.make(table, id, services);
    }
    // An unknown name gives null without any log entry here, so the caller has to test the result.
    return nullptr;
}

}  // namespace kovra::minigames
