#pragma once
// The game's cursor ids, their picture names and the framework's system cursor kinds they stand
// for when custom cursors are off.

#include <string_view>

namespace kovra::game {

inline constexpr int cursor_none = -1;
inline constexpr int cursor_pointer = 0;
inline constexpr int cursor_count = 14;  // ids 0 to 13 have pictures

// Framework cursor kinds the game uses.
inline constexpr int system_cursor_arrow = 0;
inline constexpr int system_cursor_hand = 1;
inline constexpr int system_cursor_dragging = 2;
inline constexpr int system_cursor_none = 11;

// "pointer", "candle", ... for ids 0 to 13; empty for any other id.
[[nodiscard]] std::string_view cursor_name(int id);
// The system cursor kind shown for the id with custom cursors off (none for ids outside 0..13).
[[nodiscard]] int cursor_system_kind(int id);
// The cursor id whose picture stands for a framework cursor kind: hand, dragging, none, else
// the pointer.
[[nodiscard]] int cursor_id_of_system_kind(int kind);

}  // namespace kovra::game
