/*
 * Writes points, sizes and colours as property text and reads them back from the integers found in
 * a text. parse_dimensions builds on parse_point, so both accept the same texts.
 */
#include "corvel/look/property_text.h"

#include "base/properties/property_value_updater.h"

namespace kovra::corvel {

std::string to_property_text(math::Point2i value)
{
    return std::to_string(value.x()) + "; " + std::to_string(value.y());
}

std::string to_property_text(math::Dimensions2i value)
{
    return std::to_string(value.width()) + "; " + std::to_string(value.height());
}

std::string to_property_text(const Tulo::Color& value)
{
    return std::to_string(value.GetRed()) + "; " + std::to_string(value.GetGreen()) + "; " +
           std::to_string(value.GetBlue()) + "; " + std::to_string(value.GetAlpha());
}

bool parse_point(std::string_view text, math::Point2i& value)
{
    const std::vector<int> numbers = properties::read_property_numbers(text);
    if (numbers.size() < 2)
        return false;
    value = {numbers[0], numbers[1]};
    return true;
}

bool parse_dimensions(std::string_view text, math::Dimensions2i& value)
{
    math::Point2i point;
    if (!parse_point(text, point))
        return false;
    // Assigned only after parse_point succeeded, so a failure leaves the caller's value as it was.
    value = math::to_dimensions(point);
    return true;
}

bool parse_color(std::string_view text, Tulo::Color& value)
{
    const std::vector<int> numbers = properties::read_property_numbers(text);
    if (numbers.size() < 3) {
        // Unlike the other two parsers, a failure here overwrites the value.
        value = Tulo::Color();
        return false;
    }
    // "10; 20; 30" gets alpha 255, "10; 20; 30; 40" gets alpha 40.
    value = Tulo::Color(numbers[0], numbers[1], numbers[2], numbers.size() > 3 ? numbers[3] : 255);
    return true;
}

}  // namespace kovra::corvel
