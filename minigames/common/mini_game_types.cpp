#include "minigames/common/mini_game_types.h"

#include "base/xml_attributes_reader.h"

namespace kovra::minigames {

const std::vector<MiniGameType>& mini_game_types()
{
    // One line per game, in the host's order: gears, puzzle, pipe, quorbix, combination_lock,
    // board_recovery, walk, painter, pipe_move, radio, associations, carving, pick_lock,
    // puzzle_rotation.
    static const std::vector<MiniGameType> types = {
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

}  // namespace kovra::minigames
