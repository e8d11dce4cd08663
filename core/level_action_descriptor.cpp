/*
 * Reads a level's numbered actions from an XML table into a list. For each one,
 * LevelActionDescriptor::load finds the type text in action_kinds, makes that kind's data object
 * and lets it read its own attributes. read_level_actions repeats this for action0, action1 and so
 * on until a load answers false.
 */
#include "core/level_action_descriptor.h"

#include "base/report.h"
#include "base/xml_attributes_reader.h"

#include <array>
#include <functional>

namespace kovra::game::core {
namespace {

// The place of an entry in action_kinds becomes the descriptor's type, so reordering the table
// changes the type numbers: "mini_game" gives 2.
struct ActionKind {
    const char* name;
    std::function<std::shared_ptr<LevelActionData>()> make;
};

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
    // No type means no action here, which is how a list normally ends, so nothing is reported.
    if (!table.exists(type_key))
        return false;
    const std::string type_text = table.value(type_key);
    std::size_t kind = 0;
    while (kind < action_kinds.size() && type_text != action_kinds[kind].name)
        ++kind;
    // An unknown type is an error, not the end of the list. The throw must not return, as kind is
    // one past the table here.
    if (kind == action_kinds.size()) {
        const std::string message = "Did not find type: " + type_text + " LevelAction::path = " + path;
        throw_runtime_error({".\\Core\\LevelActionDescriptor", 49, "kovra::game::core::LevelActionDescriptor::load"},
                            message.c_str());
    }
    type = static_cast<int>(kind);
    data = action_kinds[kind].make();
    // Type and data are already set, so the descriptor stays filled even when this fails.
    const bool data_loaded = data->load(table, path);
    if (!data_loaded)
        report_expectation("data_loaded");
    return data_loaded;
}

bool read_level_actions(LevelActions& list, const corvel::XmlAttributesReader& table, const std::string& level_key)
{
    // The numbers must run without a gap: with action0, action1 and action3 only the first two are
    // read. An action whose data fails to load ends the list as well.
    for (int n = 0;; ++n) {
        LevelActionDescriptor action;
        if (!action.load(table, level_key + "/action" + std::to_string(n)))
            break;
        list.push_back(std::move(action));
    }
    // The list is appended to and not cleared, so entries it held before the call also make this
    // true.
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
