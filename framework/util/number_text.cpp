/*
 * Converts between numbers and plain text without consulting the locale. Both ParseInt overloads
 * share one template that checks the range after each digit, ParseDouble gathers whole and
 * fractional digits separately, and FormatThousands builds its text backwards. The parsers set the
 * output to 0 first and store a result only once the whole text is accepted.
 */
#include "framework/util/number_text.h"

#include <cstdint>

namespace Tulo {

namespace {

template <class Text>
bool parse_int(const Text& text, int* out)
{
    *out = 0;
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    bool hex = false;
    std::uint64_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const auto c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = static_cast<int>(c - '0');
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<int>(c - 'A' + 10);
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<int>(c - 'a' + 10);
        else if ((c == 'x' || c == 'X') && i == 1 && value == 0 && !hex)
            hex = true;
        else
            return false;
        // The "x" carries no digit of its own; it only switches the base.
        if (digit < 0)
            continue;
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Hexadecimal is a bit pattern of up to 32 bits; decimal must fit an int.
        const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
        // Checked after each digit, so value is at most 32 bits wide before the next
        // multiplication and the 64-bit product cannot wrap.
        if (value > limit)
            return false;
    }
    // Unsigned negation cut to 32 bits: "-2147483648" gives the bits 0x80000000, which is INT_MIN.
    const auto bits = static_cast<std::uint32_t>(negative ? 0 - value : value);
    *out = static_cast<std::int32_t>(bits);
    return true;
}

}  // namespace

bool ParseInt(std::string text, int* out)
{
    return parse_int(text, out);
}

bool ParseInt(std::u16string text, int* out)
{
    return parse_int(text, out);
}

bool ParseDouble(std::u16string text, double* out)
{
    *out = 0;
    if (text.empty())
        return false;
    const bool negative = text[0] == u'-';
    double whole = 0;
    double fraction = 0;
    double scale = 1;
    bool in_fraction = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'.' && !in_fraction) {
            in_fraction = true;
        } else if (c >= u'0' && c <= u'9') {
            if (!in_fraction)
                whole = whole * 10 + (c - u'0');
            else if (scale < 1e18)  // further digits are below the precision of a double
                fraction = fraction * 10 + (c - u'0'), scale *= 10;
        } else {
            return false;
        }
    }
    // "3.25" arrives here as whole 3, fraction 25 and scale 100. A lone "-" or "." has no digits
    // and counts as zero.
    const double value = whole + fraction / scale;
    *out = negative ? -value : value;
    return true;
}

std::u16string FormatThousands(int n)
{
    // Widened before negating, since -INT_MIN does not fit an int.
    std::int64_t magnitude = n < 0 ? -static_cast<std::int64_t>(n) : n;
    std::u16string reversed;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            reversed.push_back(u',');
        // Lowest digit first: 1234 is collected as "432,1" and turned round at the end.
        reversed.push_back(static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (n < 0)
        reversed.push_back(u'-');
    return {reversed.rbegin(), reversed.rend()};
}

}  // namespace Tulo
