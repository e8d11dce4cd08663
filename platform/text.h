#pragma once
// Text conversion: the program's 8-bit texts are Windows-1251 (the "ANSI" code page);
// texts shown to the player are UTF-16 (char16_t). Tables of our own, no locale involved.

#include <string>
#include <string_view>

namespace platform {

// Windows-1251 -> UTF-16. Every byte maps; the one unassigned byte (0x98) becomes U+FFFD.
[[nodiscard]] std::u16string ansi_to_utf16(std::string_view text);
// UTF-16 -> Windows-1251. Characters without a byte become '?', as the system conversion does.
[[nodiscard]] std::string utf16_to_ansi(std::u16string_view text);
// UTF-16 -> UTF-8 (unpaired surrogates become U+FFFD).
[[nodiscard]] std::string utf16_to_utf8(std::u16string_view text);
// UTF-8 -> UTF-16 (malformed sequences become U+FFFD).
[[nodiscard]] std::u16string utf8_to_utf16(std::string_view text);
// Windows-1251 <-> UTF-8, through UTF-16.
[[nodiscard]] std::string ansi_to_utf8(std::string_view text);
[[nodiscard]] std::string utf8_to_ansi(std::string_view text);

[[nodiscard]] char16_t ansi_char_to_utf16(char c);
// '?' when the character has no byte in the code page.
[[nodiscard]] char utf16_char_to_ansi(char16_t c);

}  // namespace platform
