/*
 * Turns the short attribute texts of game data into integers, floats, points and colours, giving 0
 * for a part that is absent or holds no number. Integer parts go through leading_int and float
 * parts through leading_number. Both stop at the first character that does not belong to the
 * number, so the readers can pass on the whole rest of a text and only need to find where the next
 * part starts. No state is kept between calls.
 */
#include "core/game_lib_strings.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/leading_number.h"

#include <climits>
#include <string>

namespace kovra::game::lib {

namespace {

bool is_blank(char c)
{
    // The range runs from 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
    // Unlike isspace, the test does not depend on the locale and accepts a negative char.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The integer at the start of the text as atoi reads it; out-of-range values are clamped
// instead of overflowing.
int leading_int(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && is_blank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Stops once the value passes 2147483648, the magnitude of INT_MIN, so the long long
        // cannot overflow however many digits follow, while "-2147483648" is still read exactly.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

bool try_str_to_vector2i(std::string_view text, math::Vector2<int>& point)
{
    const std::size_t separator = text.find(';');
    const bool found = separator != std::string_view::npos;
    // "12;-5" gives {12, -5} and true; "7" gives {7, 0} and false. The point is written in both
    // cases.
    point = {leading_int(text), found ? leading_int(text.substr(separator + 1)) : 0};
    return found;
}

math::Vector2<int> str_to_vector2i(std::string_view text, bool report)
{
    math::Vector2<int> point;
    // The reading stands first because it fills the point; `report` must not decide whether it
    // runs.
    if (!try_str_to_vector2i(text, point) && report)
        report_expectation(("incorrect string for Vector2I: " + std::string(text)).c_str());
    return point;
}

math::Vector2<float> str_to_vector2f(std::string_view text, bool report)
{
    const std::size_t separator = text.find(';');
    if (separator == std::string_view::npos && report)
        report_expectation(("incorrect string for Vector2F: " + std::string(text)).c_str());
    const float x = static_cast<float>(leading_number(text));
    const float y = separator == std::string_view::npos
        ? 0.0f
        : static_cast<float>(leading_number(text.substr(separator + 1)));
    return {x, y};
}

math::Vector3<float> str_to_vector3f(std::string_view text)
{
    float values[3] = {};
    for (float& value : values) {
        value = static_cast<float>(leading_number(text));
        const std::size_t separator = text.find(';');
        // "1;2" ends here in the second round, leaving z at its initial 0. Anything after a third
        // ";" is never looked at.
        if (separator == std::string_view::npos)
            break;
        text.remove_prefix(separator + 1);
    }
    return {values[0], values[1], values[2]};
}

Rgb str_to_rgb(std::string_view text)
{
    // The channels are not limited to 0..255: "300;-1" gives {300, -1, 0}.
    int channels[3] = {};
    for (int& channel : channels) {
        channel = leading_int(text);
        const std::size_t separator = text.find(';');
        if (separator == std::string_view::npos)
            break;
        text.remove_prefix(separator + 1);
    }
    return {channels[0], channels[1], channels[2]};
}

int find_string_index(const char* const* table, int count, std::string_view text)
{
    // A text that stands in the table twice gives its higher index, and null entries are skipped.
    // The 0 for a text not found equals a hit on the first entry, so only the report tells them
    // apart.
    for (int i = count - 1; i >= 0; --i)
        if (table[i] && text == table[i])
            return i;
    report_expectation(("Not exists string = " + std::string(text)).c_str());
    return 0;
}

float required_float(const corvel::XmlAttributesReader& reader, std::string_view key)
{
    (void)reader.required_value(key);  // reports a missing key
    return reader.get_float(key, 0.0f);
}

}  // namespace kovra::game::lib
