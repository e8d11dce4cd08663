#pragma once
// The actions a level object's reactions run, and their names in object files.

#include <cstdint>
#include <string>
#include <string_view>

namespace kovra::game::logic {

enum class ObjActionId : std::int32_t {
    invalid = -1,  // a name that is none of the below; running it is reported
    set_state = 0,
    set_cursor_type = 1,
    tooltip = 2,
    compound_set_part = 3,
};

// The action named exactly (case counts), else ObjActionId::invalid after logging
// "EXPECT: Wrong obj_action_type: " and the text.
[[nodiscard]] ObjActionId obj_action_type_from_str(std::string_view text);
// The name of a valid action; the empty text for invalid.
[[nodiscard]] std::string obj_action_type_to_str(ObjActionId type);

}  // namespace kovra::game::logic
