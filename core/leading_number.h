#pragma once
// Numbers read from the start of a text as the C library's text-to-double conversion reads
// them, but never depending on the locale.

#include <string_view>

namespace kovra::game::lib {

// The number at the start of the text (leading blanks, a sign, decimal or hexadecimal digits
// with exponent, "inf", "nan"); 0 when the text starts with no number.
[[nodiscard]] double leading_number(std::string_view text);

}  // namespace kovra::game::lib
