/*
 * Turns configuration texts into numbers and flags and back with std::from_chars and
 * std::to_chars, which ignore the locale. Both integer parsers share one step that splits sign and
 * magnitude, then apply their own range. On failure the caller's value is left as it was.
 */
#include "base/text/config_text.h"

#include <charconv>
#include <limits>

namespace kovra::corvel {

namespace {
// Optional sign, then decimal digits only; the magnitude must fit in 32 bits.
bool parse_magnitude(std::string_view text, bool& negative, unsigned long long& magnitude)
{
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Refuses a bare sign and a second one, such as "-" or "--5".
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    // Parsing stops at the first non-digit, so the end must be compared: "12 " leaves a blank
    // over. 4294967296 fits the 64-bit magnitude and is refused by the 32-bit check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    return error == std::errc() && end == text.data() + text.size()
        && magnitude <= std::numeric_limits<unsigned int>::max();
}

template <class T>
std::string format_with(T value, auto... format)
{
    // Ample for these types: an int takes at most 11 characters, a float with 9 digits about 15.
    // std::to_chars writes no closing zero, so the string is built from the two pointers.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    return std::string(buffer, result.ptr);
}
}  // namespace

bool parse_config_text(std::string_view text, int& value)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!parse_magnitude(text, negative, magnitude))
        return false;
    // The negative range reaches one further, so "-2147483648" converts and "2147483648" does not.
    const unsigned long long limit = negative ? 2147483648ULL : 2147483647ULL;
    if (magnitude > limit)
        return false;
    // Negated in 64 bits, because 2147483648 does not fit an int before the sign is applied.
    value = static_cast<int>(negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude));
    return true;
}

bool parse_config_text(std::string_view text, unsigned int& value)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!parse_magnitude(text, negative, magnitude))
        return false;
    value = negative ? 0u - static_cast<unsigned int>(magnitude) : static_cast<unsigned int>(magnitude);
    return true;
}

bool parse_config_text(std::string_view text, float& value)
{
    // One sign at most: "+-1" and "-+1" are not numbers to the stream either.
    if (!text.empty() && text.front() == '+') {
        // std::from_chars does not accept a leading plus, so it is removed first.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    if (text.empty() || text.front() == '+' || (text.size() > 1 && text[0] == '-' && text[1] == '+'))
        return false;
    float parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

bool parse_config_text(std::string_view text, bool& value)
{
    // Case matters: "True" is refused.
    if (text == "true" || text == "1")
        value = true;
    else if (text == "false" || text == "0")
        value = false;
    else
        return false;
    return true;
}

std::string format_config_text(int value)
{
    return format_with(value);
}

std::string format_config_text(unsigned int value)
{
    return format_with(value);
}

std::string format_config_text(float value)
{
    // Nine significant digits are enough to get the same float back: 0.1f is written as
    // "0.100000001".
    return format_with(value, std::chars_format::general, 9);
}

}  // namespace kovra::corvel
