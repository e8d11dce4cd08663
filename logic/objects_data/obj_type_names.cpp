// The names that object data files give the reaction enumerations (event and action types), and
// the lookups both ways.
#include "logic/objects_data/obj_action_id.h"
#include "logic/objects_data/obj_event_type.h"

#include "base/log/report.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kovra::game::logic {

namespace {

// An enumeration's names in value order, and the failed expectation reported before a text
// that names none of them.
template <class Enum, std::size_t N>
struct NameTable {
    std::array<std::string_view, N> names;
    const char* unknown;

    // The value of the name that equals the text exactly, searched from the last entry down;
    // -1 after reporting `unknown` + text when none does.
    [[nodiscard]] Enum from_str(std::string_view text) const
    {
        for (auto index = static_cast<std::int32_t>(N) - 1; index >= 0; --index) {
            if (names[static_cast<std::size_t>(index)] == text)
                return static_cast<Enum>(index);
        }
        report_expectation((unknown + std::string(text)).c_str());
        return static_cast<Enum>(-1);
    }
    // The value's name, or the empty text outside the table.
    [[nodiscard]] std::string to_str(Enum value) const
    {
        const auto index = static_cast<std::int32_t>(value);
        if (index < 0 || index >= static_cast<std::int32_t>(N))
            return {};
        return std::string(names[static_cast<std::size_t>(index)]);
    }
};

constexpr NameTable<ObjEventType, 4> event_types{{"click", "animation_has_played", "cursor_pointing", "take"},
                                                 "Wrong obj_event_type: "};
constexpr NameTable<ObjActionId, 4> action_types{{"set_state", "set_cursor_type", "tooltip", "compound_set_part"},
                                                 "Wrong obj_action_type: "};

}  // namespace

ObjEventType obj_event_type_from_str(std::string_view text)
{
    return event_types.from_str(text);
}

std::string obj_event_type_to_str(ObjEventType type)
{
    return event_types.to_str(type);
}

ObjActionId obj_action_type_from_str(std::string_view text)
{
    return action_types.from_str(text);
}

std::string obj_action_type_to_str(ObjActionId type)
{
    return action_types.to_str(type);
}

}  // namespace kovra::game::logic
