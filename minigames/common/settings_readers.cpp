#include "minigames/common/settings_readers.h"

#include "base/exception.h"
#include "base/log/log.h"

#include <charconv>
#include <climits>
#include <limits>

namespace kovra {

namespace {

std::string_view skip_blanks(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    return text.substr(at);
}

// Leading blanks and one sign taken off the text; true for "-".
bool take_sign(std::string_view& text)
{
    text = skip_blanks(text);
    if (text.empty() || (text.front() != '+' && text.front() != '-'))
        return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// The number at the start of the text as atof reads it; 0 when there is none.
double leading_double(std::string_view text)
{
    const bool negative = take_sign(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        return 0.0;  // from_chars would take a second sign
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small reads as 0 and too large as infinity, as atof gives them.
        const std::string_view number(text.data(), static_cast<std::size_t>(end - text.data()));
        const bool too_small = number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
        value = too_small ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

// The integer at the start of the text as atoi reads it, clamped to the int range.
int leading_int(std::string_view text)
{
    const bool negative = take_sign(text);
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

std::string_view after_first_semicolon(std::string_view text)
{
    const auto at = text.find(';');
    return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

}  // namespace

math::Point2<float> parse_point2f(std::string_view text)
{
    return {static_cast<float>(leading_double(text)), static_cast<float>(leading_double(after_first_semicolon(text)))};
}

math::Point2<int> parse_point2i(std::string_view text)
{
    return {leading_int(text), leading_int(after_first_semicolon(text))};
}

math::Point2<int> parse_point2i_reported(std::string_view text)
{
    if (text.find(';') == std::string_view::npos)
        error_log << "EXPECT: incorrect string for Vector2I: " << text << std::endl;
    return parse_point2i(text);
}

Tulo::Color parse_rgb(std::string_view text)
{
    const std::string_view green = after_first_semicolon(text);
    const std::string_view blue = after_first_semicolon(green);
    return rgb_to_color(leading_int(text), leading_int(green), leading_int(blue));
}

Tulo::Color rgb_to_color(int red, int green, int blue)
{
    return Tulo::Color(red, green, blue);
}

std::string read_text(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    return reader.value(key);
}

namespace {

// The conversion's error with the key it was reading, so that a bad settings value names it.
template <class Read>
auto read_number(const std::string& key, Read read)
{
    try {
        return read();
    } catch (const std::exception& e) {
        const std::string message = std::string(e.what()) + " (key \"" + key + "\")";
        throw Exception(message.c_str());
    }
}

}  // namespace

unsigned int read_uint(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    return read_number(key, [&] { return reader.get_uint(key); });
}

int read_int(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    return read_number(key, [&] { return reader.get_int(key); });
}

float read_float(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    return read_number(key, [&] { return reader.get_float(key); });
}

}  // namespace kovra
