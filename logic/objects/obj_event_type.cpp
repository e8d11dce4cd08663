/*
 * Converts reaction event types to and from text through one table, where a name's index is the
 * number of its enum value, so the order of the names matters.
 */
#include "logic/objects/obj_event_type.h"

#include "logic/objects/obj_event_type_names.h"

#include <array>

namespace kovra::game::logic {

namespace {
constexpr std::array<std::string_view, 4> event_type_names = {"click", "animation_has_played", "cursor_pointing",
                                                              "take"};
}  // namespace

ObjEventType obj_event_type_from_str(std::string_view text)
{
    // An unknown text gives -1, which has no name.
    return static_cast<ObjEventType>(index_of_name(event_type_names, text, "Wrong obj_event_type: "));
}

std::string obj_event_type_to_str(ObjEventType type)
{
    return name_of_index(event_type_names, static_cast<std::int32_t>(type));
}

}  // namespace kovra::game::logic
