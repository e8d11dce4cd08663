#pragma once
// Text helpers shared by the XML readers and writers of the library: 8-bit text of what the
// parser read, and escaping of values on write.

#include "base/xml/xml_char_reader.h"

#include <string>
#include <string_view>

namespace kovra::corvel::xml {

// 8-bit (Windows-1251) text of parser output. An 8-bit file comes out of the parser widened
// byte by byte, so its codes 0..255 go back to the same bytes; UTF-8 and UTF-16 files hold real
// Unicode, which is converted (characters without a byte become '?').
[[nodiscard]] std::string to_ansi(std::u16string_view text, Tulo::XMLEncoding source);

// Escapes what would end or change a value on re-read: "&", double quote, "<", ">", "'" and a
// line feed (as "&cr;"). The parser decodes all of these back.
[[nodiscard]] std::u16string escape(std::u16string_view text);
[[nodiscard]] std::string escape(std::string_view text);

}  // namespace kovra::corvel::xml
