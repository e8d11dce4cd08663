#pragma once
// Number parsing and formatting of the framework's own simple forms, locale-free.

#include <string>

namespace Tulo {

// Decimal, or hexadecimal after an "x"/"X" at index 1 while the value is still 0
// ("0x1F" 31, "-x1F" -31; "-0x1F" and "x1F" fail); an optional leading "-".
// False (out 0) for an empty text, any other character, or a value outside int: decimal
// from -2147483648 to 2147483647, hexadecimal up to 8 digits taken as 32 bits ("0xFFFFFFFF" -1).
bool ParseInt(std::string text, int* out);
bool ParseInt(std::u16string text, int* out);
// Optional "-", digits, optionally "." and digits; no exponent. False (out 0) otherwise.
bool ParseDouble(std::u16string text, double* out);
// Groups of three digits separated by ","; "-" before a negative number ("-1,234").
[[nodiscard]] std::u16string FormatThousands(int n);

}  // namespace Tulo
