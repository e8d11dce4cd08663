#include "minigames/puzzle/make_puzzle.h"

#include "minigames/common/checked_game_maker.h"
#include "minigames/puzzle/puzzle.h"
#include "minigames/puzzle/puzzle_settings.h"

namespace kovra::puzzle {

std::unique_ptr<corvel::MiniGameBase> make_puzzle(const corvel::XmlAttributesReader& table, const std::string& id,
                                                  const minigames::MiniGameServices& services)
{
    return minigames::make_checked_game<Puzzle, PuzzleSettings>("puzzle", table, id, services.mouse_position,
                                                                services.puzzle_action, services.sound_levels);
}

}  // namespace kovra::puzzle
