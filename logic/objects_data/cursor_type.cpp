/*
 * Maps cursor types to their names in object files and back through one table. A type's number is
 * its index in the table, so both directions depend on the table keeping the order of the enum.
 */
#include "logic/objects_data/cursor_type.h"

#include "base/log/log.h"

#include <array>

namespace kovra::game::logic {

namespace {
constexpr std::array<std::string_view, 9> cursor_type_names = {
    "usual", "candle", "match", "open", "open_locked", "magnify", "attach", "turn_on", "turn_off"};
}  // namespace

cursor_type cursor_type_from_str(std::string_view text, bool report)
{
    // Whole texts are compared, so "open" does not match "open_locked"; the names differ, so the
    // direction of the search does not affect the result.
    for (int value = static_cast<int>(cursor_type_names.size()) - 1; value >= 0; --value) {
        if (text == cursor_type_names[value])
            return static_cast<cursor_type>(value);
    }
    if (report)
        error_log << "EXPECT: Wrong cursor_type: " << std::string(text) << std::endl;
    return cursor_type::invalid;
}

std::string cursor_type_to_str(cursor_type value)
{
    const auto index = static_cast<std::int32_t>(value);
    // invalid is 9, the size of the table, so it fails the upper bound and is logged like a
    // negative number.
    if (index >= 0 && index < static_cast<std::int32_t>(cursor_type_names.size()))
        return std::string(cursor_type_names[index]);
    error_log << "Not exists string for CursorType = " << index << std::endl;
    return {};
}

}  // namespace kovra::game::logic
