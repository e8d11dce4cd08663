/*
 * Builds a Puzzle from the table through the shared checked maker, then pulls its loose pieces
 * into the area the host leaves free.
 */
#include "minigames/puzzle/make_puzzle.h"

#include "minigames/common/checked_game_maker.h"
#include "minigames/puzzle/puzzle.h"
#include "minigames/puzzle/puzzle_settings.h"

namespace kovra::puzzle {

std::unique_ptr<corvel::MiniGameBase> make_puzzle(const corvel::XmlAttributesReader& table, const std::string& id,
                                                  const minigames::MiniGameServices& services)
{
    // May be null. On success it is a Puzzle, which the static_cast below relies on. A loose area
    // without width or height leaves the scatter alone.
    auto game = minigames::make_checked_game<Puzzle, PuzzleSettings>("puzzle", table, id, services.mouse_position,
                                                                     services.puzzle_action, services.sound_levels);
    // The scatter's bands reach the screen's edge, which the host may cover.
    if (game && services.loose_area.width() > 0 && services.loose_area.height() > 0)
        static_cast<Puzzle&>(*game).keep_loose_pieces_within(services.loose_area);
    return game;
}

}  // namespace kovra::puzzle
