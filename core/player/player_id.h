#pragma once
// The identity text of a player, which names the player's save folders: 32 characters of the
// digit table "1234567890ABCDEF", made from 16 random bytes, with "S" appended for the second
// game mode. Texts read from files are checked against this form before they name a folder.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kovra::game::core {

inline constexpr std::size_t kPlayerIdLength = 32;
inline constexpr char kPlayerIdDigits[] = "1234567890ABCDEF";

// The 32-character form of 16 bytes: four little-endian words in memory order, each written
// as its eight 4-bit groups from the lowest up, each group as its place in the digit table.
[[nodiscard]] std::string player_id_from_bytes(const std::array<std::uint8_t, 16>& bytes);
// A new id from 16 bytes of the system's random source.
[[nodiscard]] std::string new_player_id();

// A stored id: exactly 32 characters of the digit table.
[[nodiscard]] bool is_stored_player_id(std::string_view id);
// An id as it names a folder: a stored id, optionally followed by "S".
[[nodiscard]] bool is_player_id(std::string_view id);

}  // namespace kovra::game::core
