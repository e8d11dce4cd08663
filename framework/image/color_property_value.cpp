/*
 * Turns the numbers read from a property text into a Color, and writes the output only once at
 * least three were found.
 */
#include "framework/image/color_property_value.h"

#include "base/properties/property_value_updater.h"

#include <vector>

namespace Tulo {

bool parse_property_value(const std::string& text, Color& value)
{
    const std::vector<int> numbers = kovra::properties::read_property_numbers(text);
    if (numbers.size() < 3)
        return false;
    value = Color(numbers[0], numbers[1], numbers[2], numbers.size() > 3 ? numbers[3] : 255);
    return true;
}

}  // namespace Tulo
