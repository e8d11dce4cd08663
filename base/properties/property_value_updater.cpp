/*
 * Turns property text into typed values for the updaters. The point and size overloads share one
 * tolerant number reader and then insist on the exact count, leaving the caller's value untouched
 * when they refuse.
 */
#include "base/properties/property_value_updater.h"

#include <charconv>
#include <cstddef>

namespace kovra::properties {

namespace {

// Compares plain characters, so the result does not depend on the locale and negative char values
// are fine.
bool property_value_updater_is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void skip_spaces(std::string_view text, std::size_t& at)
{
    while (at < text.size() && property_value_updater_is_space(text[at]))
        ++at;
}

}  // namespace

std::vector<int> read_property_numbers(std::string_view text)
{
    std::vector<int> numbers;
    std::size_t at = 0;
    for (;;) {
        skip_spaces(text, at);
        // from_chars does not accept a plus, so it is stepped over here; before a minus it stays
        // and ends the reading.
        if (at < text.size() && text[at] == '+')  // a leading plus is accepted; "+-1" is not
            if (at + 1 < text.size() && text[at + 1] != '-')
                ++at;
        int number = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), number);
        if (error != std::errc())
            break;
        numbers.push_back(number);
        at = static_cast<std::size_t>(end - text.data());
        skip_spaces(text, at);
        if (at == text.size())
            break;
        // For "10; 20" this steps over the semicolon, and the next round skips the space and reads
        // 20. A trailing separator, as in "10;", leaves nothing to read and ends the loop with 10
        // alone.
        ++at;  // the separator, whatever it is
    }
    return numbers;
}

bool parse_property_value(const std::string& text, std::string& value)
{
    value = text;
    return true;
}

bool parse_property_value(const std::string& text, math::Point2<int>& value)
{
    const std::vector<int> numbers = read_property_numbers(text);
    // "1;2;3" is refused just like "1".
    if (numbers.size() != 2)
        return false;
    value = {numbers[0], numbers[1]};
    return true;
}

bool parse_property_value(const std::string& text, math::Dimensions2<int>& value)
{
    const std::vector<int> numbers = read_property_numbers(text);
    if (numbers.size() != 2)
        return false;
    value = {numbers[0], numbers[1]};
    return true;
}

}  // namespace kovra::properties
