/*
 * Converts action types to and from their text names through one table, where a name's position is
 * the numeric value of its ObjActionId.
 */
#include "logic/objects/obj_action_id.h"

#include "logic/objects/obj_event_type_names.h"

#include <array>

namespace kovra::game::logic {

namespace {
// Order matters: "tooltip" at index 2 becomes the id with value 2.
constexpr std::array<std::string_view, 4> action_type_names = {"set_state", "set_cursor_type", "tooltip",
                                                               "compound_set_part"};
}  // namespace

ObjActionId obj_action_type_from_str(std::string_view text)
{
    return static_cast<ObjActionId>(index_of_name(action_type_names, text, "Wrong obj_action_type: "));
}

std::string obj_action_type_to_str(ObjActionId type)
{
    return name_of_index(action_type_names, static_cast<std::int32_t>(type));
}

}  // namespace kovra::game::logic
