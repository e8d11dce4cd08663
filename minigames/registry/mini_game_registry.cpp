/*
 * Maps a game's type name to the functions that build and drive it. create_mini_game searches the
 * table held by mini_game_types and hands the settings, id and services to the matching maker.
 * Some games bring a maker of their own, while others go through make_game with their game and
 * settings classes. Two local functions adapt a down flag to the lock and the water game.
 */
#include "minigames/registry/mini_game_registry.h"

#include "minigames/associations/associations_maker.h"
#include "minigames/board_recovery/board_recovery.h"
#include "minigames/board_recovery/board_recovery_settings.h"
#include "minigames/carving/carving_maker.h"
#include "minigames/combination_lock/combination_lock_maker.h"
#include "minigames/common/mini_game_report.h"
#include "minigames/gears/make_gears.h"
#include "minigames/painter/painter.h"
#include "minigames/pipe/pipe_maker.h"
#include "minigames/pick_lock/pick_lock_maker.h"
#include "minigames/pipe_move/pipe_move.h"
#include "minigames/pipe_move/pipe_move_settings.h"
#include "minigames/puzzle/make_puzzle.h"
#include "minigames/puzzle_rotation/puzzle_rotation.h"
#include "minigames/puzzle_rotation/puzzle_rotation_settings.h"
#include "minigames/quorbix/make_quorbix.h"
#include "minigames/radio/radio_maker.h"
#include "minigames/walk/make_walk.h"

#include "base/xml/xml_attributes_reader.h"

namespace kovra::minigames {

namespace {

// Acts on the press alone, so that a press and its release check the lock once.
void check_lock(corvel::MiniGameBase& game, bool down)
{
    if (down)
        combination_lock::check_combination_lock(game);
}

void run_water(corvel::MiniGameBase& game, bool down)
{
    // The cast gives null for another kind of game, which is then left alone. Both values of the
    // flag are passed on, so the water is switched off again on release.
    if (auto* pipe = dynamic_cast<pipe_move::PipeMove*>(&game))
        pipe->set_water_running(down);
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
// Radio has a panel but no action, hence the empty braces that keep its panel in the fourth place.
const std::vector<MiniGameType>& mini_game_types()
{
    // One line per game, in the host's order: gears, puzzle, pipe, quorbix, combination_lock,
    // board_recovery, walk, painter, pipe_move, radio, associations, carving, pick_lock,
    // puzzle_rotation.
    static const std::vector<MiniGameType> types = {
        {"gears", gears::make_gears},
        {"puzzle", puzzle::make_puzzle},
        {"pipe", pipe::make_pipe_game},
        {"quorbix", quorbix::make_quorbix},
        {"combination_lock", combination_lock::make_combination_lock, check_lock},
        {"board_recovery", make_game<board_recovery::BoardRecovery, board_recovery::BoardRecoverySettings>},
        {"walk", walk::make_walk},
        {"painter", make_game<mini_game_painter::MiniGamePainter, mini_game_painter::MiniGamePainterSettings>},
        {"pipe_move", make_game<pipe_move::PipeMove, pipe_move::PipeMoveSettings>, run_water},
        {"radio", radio::make_radio, {}, radio::radio_panel()},
        {"associations", associations::make_associations, associations::check_associations},
        {"carving", carving::make_carving},
        {"pick_lock", pick_lock::make_pick_lock},
        {"puzzle_rotation", make_game<puzzle_rotation::PuzzleRotation, puzzle_rotation::PuzzleRotationSettings>},
    };
    return types;
}

// Null means either an unknown type or a maker that returned no game. Exceptions from a maker pass
// through to the caller.
std::unique_ptr<corvel::MiniGameBase> create_mini_game(std::string_view type, const corvel::XmlAttributesReader& table,
                                                       const std::string& id, const MiniGameServices& services)
{
    for (const MiniGameType& entry : mini_game_types()) {
        if (entry.name == type)
            return entry.make(table, id, services);
    }
    return nullptr;
}

}  // namespace kovra::minigames
