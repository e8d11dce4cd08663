#pragma once
// The events a level object's reactions wait for, and their names in object files.

#include <cstdint>
#include <string>
#include <string_view>

namespace kovra::game::logic {

enum class ObjEventType : std::int32_t {
    invalid = -1,  // a name that is none of the below; such a reaction never fires
    click = 0,
    animation_has_played = 1,
    cursor_pointing = 2,
    take = 3,
};

// The type named exactly (case counts), else ObjEventType::invalid after logging
// "EXPECT: Wrong obj_event_type: " and the text.
[[nodiscard]] ObjEventType obj_event_type_from_str(std::string_view text);
// The name of a valid type; the empty text for invalid.
[[nodiscard]] std::string obj_event_type_to_str(ObjEventType type);

}  // namespace kovra::game::logic
