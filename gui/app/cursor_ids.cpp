/*
 * Maps cursor ids to picture names and system cursor kinds through one table indexed by id, and
 * maps framework kinds back to ids with a switch. Both lookups check the range first, so -1 or 14
 * gives an empty name or system_cursor_none instead of reading outside the table.
 */
#include "gui/app/cursor_ids.h"

#include <array>

namespace kovra::game {
namespace {

struct CursorEntry {
    std::string_view name;
    int system_kind;
};

// A row's position is its id, so new rows must not shift "hand" and "dragging":
// cursor_id_of_system_kind returns 11 and 12 literally.
constexpr std::array<CursorEntry, cursor_count> cursor_table{{
    {"pointer", system_cursor_arrow},
    {"candle", system_cursor_hand},
    {"match", system_cursor_hand},
    {"lock_open", system_cursor_hand},
    {"lock", system_cursor_hand},
    {"magnify", system_cursor_hand},
    {"attach", system_cursor_hand},
    {"turn_on", system_cursor_hand},
    {"turn_off", system_cursor_hand},
    {"ghost_inside", system_cursor_hand},
    {"ghost_outside", system_cursor_arrow},
    {"hand", system_cursor_hand},
    {"dragging", system_cursor_dragging},
    {"blot_eraser", system_cursor_hand},
}};

bool has_entry(int id)
{
    return id >= 0 && id < cursor_count;
}

}  // namespace

std::string_view cursor_name(int id)
{
    return has_entry(id) ? cursor_table[static_cast<std::size_t>(id)].name : std::string_view();
}

int cursor_system_kind(int id)
{
    return has_entry(id) ? cursor_table[static_cast<std::size_t>(id)].system_kind : system_cursor_none;
}

// Kinds and ids are separate number ranges: kind 11 is none, while id 11 is "hand".
int cursor_id_of_system_kind(int kind)
{
    switch (kind) {
    case system_cursor_hand: return 11;
    case system_cursor_dragging: return 12;
    case system_cursor_none: return cursor_none;
    default: return cursor_pointer;
    }
}

}  // namespace kovra::game
