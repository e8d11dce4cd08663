#pragma once
// One level action of a campaign level: its kind number and its data, and the reading of a
// level's action list ("<level key>/action0", "/action1", ... up to the first that is
// missing; one of an unknown type or without what it needs is reported and skipped).

#include "core/campaign/level_action_data.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::core {

struct LevelActionDescriptor {
    // True when the action exists at the path and its data loaded. A type text that is none
    // of the six kinds, or data without a required attribute, is reported with the file and
    // line (false).
    bool load(const corvel::XmlAttributesReader& table, const std::string& path);

    int type = level_action_dialog;
    std::shared_ptr<LevelActionData> data;  // shared by copies of the descriptor
};

using LevelActions = std::vector<LevelActionDescriptor>;

// Appends the level's actions to the list; true when the list then holds at least one.
bool read_level_actions(LevelActions& list, const corvel::XmlAttributesReader& table, const std::string& level_key);

// Index of the first "game" action, or -1 when there is none.
[[nodiscard]] int first_game_action_index(const LevelActions& actions);

}  // namespace kovra::game::core
