#pragma once
// Conversion between 16-bit text and the 8-bit code pages the program uses: the "ANSI" page
// (code page 0, always Windows-1251 here, also accepted as 1251) and UTF-8 (65001).

#include <cstddef>
#include <string>

namespace kovra {

constexpr unsigned kAnsiCodePage = 0;
constexpr unsigned kUtf8CodePage = 65001;

// Converts count characters into result; returns result's length, or -1 (result untouched)
// for a code page other than the ones above.
int wide_to_multibyte(const char16_t* text, std::size_t count, std::string& result, unsigned code_page);
// The same for a zero-terminated text (null counts as empty).
int wide_to_multibyte(const char16_t* text, std::string& result, unsigned code_page);
// ANSI (Windows-1251) -> 16-bit; returns result's length.
int multibyte_to_wide(const char* text, std::size_t count, std::u16string& result);

}  // namespace kovra
