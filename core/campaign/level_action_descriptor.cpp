/*
 * Turns the numbered action entries of a level into a list of typed descriptors.
 * read_level_actions walks the entries, and load matches each type text against action_kinds: the
 * position found becomes the type number, and the factory there creates the object that then reads
 * its own attributes. Only descriptors whose load succeeded are appended, so what is appended has
 * data of the class its type number stands for.
 */
#include "core/campaign/level_action_descriptor.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"

#include <array>
#include <functional>

namespace kovra::game::core {
namespace {

struct ActionKind {
    const char* name;
    std::function<std::shared_ptr<LevelActionData>()> make;
};

// Returns the base pointer whatever T is, which gives the instances one signature and lets them
// share the action_kinds table.
template <class T>
std::shared_ptr<LevelActionData> make_data()
{
    return std::make_shared<T>();
}

// In type-number order.
const std::array<ActionKind, 6> action_kinds = {{
    {"dialog", make_data<LevelActionData_Dialog>},
    {"scenario_action", make_data<LevelActionData_ScenarioAction>},
    {"mini_game", make_data<LevelActionData_MiniGame>},
    {"game", make_data<LevelActionData_Game>},
    {"comics", make_data<LevelActionData_Comics>},
    {"animation_a3d", make_data<LevelActionData_animation_a3d>},
}};

}  // namespace

bool LevelActionDescriptor::load(const corvel::XmlAttributesReader& table, const std::string& path)
{
    const std::string type_key = path + "/@type";
    if (!table.exists(type_key))
        return false;
    const std::string type_text = table.value(type_key);
    // Ends at the table's size when nothing matches. "game" stops at 3, the value of
    // level_action_game, so the table and the enum must be reordered together or the type would
    // name the wrong class for a downcast.
    std::size_t kind = 0;
    while (kind < action_kinds.size() && type_text != action_kinds[kind].name)
        ++kind;
    if (kind == action_kinds.size()) {
        // One bad entry costs that action, not the campaign (nor the program).
        error_log << table.where(path) << ": the level action " << path << " has the unknown type \"" << type_text
                  << "\"; it is skipped" << std::endl;
        return false;
    }
    type = static_cast<int>(kind);
    data = action_kinds[kind].make();
    const bool data_loaded = data->load(table, path);
    if (!data_loaded) {
        report_expectation("data_loaded");
        error_log << table.where(path) << ": the level action " << path << " (" << type_text
                  << ") lacks what it needs; it is skipped" << std::endl;
        // The type set above stays, so after a failed load it must not be taken as a sign that
        // data is there.
        data.reset();
    }
    return data_loaded;
}

bool read_level_actions(LevelActions& list, const corvel::XmlAttributesReader& table, const std::string& level_key)
{
    for (int n = 0;; ++n) {
        const std::string path = level_key + "/action" + std::to_string(n);
        if (!table.exists(path + "/@type"))
            break;
        // A skipped action leaves no hole: if action1 of three fails, action2 lands at index 1 of
        // a list that began empty. List positions can therefore differ from the numbers in the
        // file.
        LevelActionDescriptor action;
        if (action.load(table, path))
            list.push_back(std::move(action));
    }
    return !list.empty();
}

int first_game_action_index(const LevelActions& actions)
{
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].type == level_action_game)
            return static_cast<int>(i);
    return -1;
}

}  // namespace kovra::game::core
