#include "logic/leading_number.h"

#include <charconv>

namespace kovra::game::logic {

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
    if (hex && std::from_chars(first + 2, last, value, std::chars_format::hex).ec == std::errc())
        return negative ? -value : value;
    if (first == last || *first == '+' || *first == '-')
        return 0;
    if (std::from_chars(first, last, value).ec != std::errc())
        return 0;
    return negative ? -value : value;
}

}  // namespace kovra::game::logic
