#pragma once
// The mouse cursors a level object can ask for while the pointer is over it, and their
// names in object files.

#include <cstdint>
#include <string>
#include <string_view>

namespace kovra::game::logic {

enum class cursor_type : std::int32_t {
    usual = 0,
    candle = 1,
    match = 2,
    open = 3,
    open_locked = 4,
    magnify = 5,
    attach = 6,
    turn_on = 7,
    turn_off = 8,
    invalid = 9,  // no valid type
};

// The type named exactly (case and blanks count), or cursor_type::invalid; with `report`
// a mismatch is also logged as "EXPECT: Wrong cursor_type: " and the text.
[[nodiscard]] cursor_type cursor_type_from_str(std::string_view text, bool report);

// The name of a valid type; for any other value logs "Not exists string for CursorType = "
// and the number, and gives the empty text.
[[nodiscard]] std::string cursor_type_to_str(cursor_type value);

}  // namespace kovra::game::logic
