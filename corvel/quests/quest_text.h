#pragma once
// The text conversions of the quests: names and attribute values are Windows-1251, texts shown
// to the player 16-bit, and the files the writers produce UTF-8.

#include <string>
#include <string_view>

namespace kovra::corvel::quests {

[[nodiscard]] std::u16string ansi_to_wide(std::string_view text);
[[nodiscard]] std::string wide_to_utf8(std::u16string_view text);
[[nodiscard]] std::string ansi_to_utf8(std::string_view text);

}  // namespace kovra::corvel::quests
