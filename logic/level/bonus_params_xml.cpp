/*
 * Turns the text of an XML attribute into a 32-bit number by parsing it as 64 bits and clamping
 * the result, so that bad or oversized text gives a usable value instead of an error.
 */
#include "logic/level/bonus_params_xml.h"

#include "base/xml/xml_attributes_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace kovra::game::logic {

namespace {

std::int64_t leading_integer(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string::npos)
        return 0;
    // from_chars accepts a minus sign but not a plus.
    if (text[at] == '+')
        ++at;
    std::int64_t value = 0;
    // Parsing stops at the first character that is no digit, so "12abc" gives 12.
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // On overflow from_chars leaves value unchanged, so the sign picks the limit.
    if (error == std::errc::result_out_of_range)
        return text[at] == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return error == std::errc() ? value : 0;
}

}  // namespace

std::int32_t xml_i32(const corvel::XmlAttributesReader& xml, std::string_view key)
{
    const std::int64_t value = leading_integer(xml.value(key));
    // For example, 3000000000 becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t xml_u32(const corvel::XmlAttributesReader& xml, std::string_view key)
{
    const std::int64_t value = leading_integer(xml.value(key));
    // For example, -5 becomes 0 and 5000000000 becomes 4294967295.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace kovra::game::logic
