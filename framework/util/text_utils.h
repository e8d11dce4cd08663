#pragma once
// Text helpers shared by the framework: case, 8-bit <-> 16-bit, trimming, XML character
// entities and a case-insensitive search. None depends on the locale.

#include <string>

namespace Tulo {

// Latin and Cyrillic letters are case-mapped; other characters stay.
[[nodiscard]] std::u16string UpperCase(const std::u16string& text);
// ASCII letters only, as the C library does in the "C" locale.
[[nodiscard]] std::string LowerCase(const std::string& text);
[[nodiscard]] std::string UpperCase(const std::string& text);
// Each byte becomes the 16-bit character of the same value (0..255): no code page.
[[nodiscard]] std::u16string Widen(const std::string& text);
// Through the Windows-1251 code page; characters it lacks become '?'.
[[nodiscard]] std::string Narrow(const std::u16string& text);
// Without leading and trailing space, tab, line feed, vertical tab, form feed and return.
[[nodiscard]] std::string TrimSpaces(const std::string& text);
// lt amp gt quot apos nbsp cr and numeric references (&#N; and &#xH;); an unknown name
// leaves "&" alone; an "&" without a later ";" is copied as it is.
[[nodiscard]] std::u16string DecodeXmlEntities(const std::u16string& text);
// Index of the first place where pattern occurs in text, ASCII letters compared without
// case; -1 when it does not occur or text is empty.
[[nodiscard]] int FindIgnoringCase(const char* text, const char* pattern);

}  // namespace Tulo
