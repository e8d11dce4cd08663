#include "core/leading_number.h"

#include <charconv>
#include <cmath>

namespace kovra::game::lib {

namespace {

// What the C library answers for a number beyond the range of a double: HUGE_VAL for one too
// large, 0 for one too close to zero (an exponent with a minus sign). from_chars leaves the
// value untouched in both cases.
double out_of_range_value(std::string_view number, bool hex)
{
    const auto exponent = number.find_first_of(hex ? "pP" : "eE");
    const bool too_small = exponent != std::string_view::npos && exponent + 1 < number.size()
        && number[exponent + 1] == '-';
    return too_small ? 0.0 : HUGE_VAL;
}

}  // namespace

double leading_number(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    // from_chars takes neither a sign nor the "0x" of hexadecimal numbers; both are taken off.
    // "0x" without hexadecimal digits after it reads as the 0 alone.
    double value = 0;
    const bool hex = last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    if (hex) {
        const auto [end, error] = std::from_chars(first + 2, last, value, std::chars_format::hex);
        if (error == std::errc::result_out_of_range)
            value = out_of_range_value({first + 2, static_cast<std::size_t>(end - first - 2)}, true);
        if (error == std::errc() || error == std::errc::result_out_of_range)
            return negative ? -value : value;
    }
    if (first == last || *first == '+' || *first == '-')
        return 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range)
        value = out_of_range_value({first, static_cast<std::size_t>(end - first)}, false);
    else if (error != std::errc())
        return 0;
    return negative ? -value : value;
}

}  // namespace kovra::game::lib
