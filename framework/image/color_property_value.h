#pragma once
// Reading a colour from a layout property, so that kovra::properties updaters can take a
// Tulo::Color: "255,0,0" is opaque red, a fourth number is the alpha, more are ignored.

#include "framework/image/color.h"

#include <string>

namespace Tulo {

// Three or more numbers (see kovra::properties::read_property_numbers): red, green, blue,
// and the alpha when there is a fourth (else 255). False, value untouched, with fewer.
bool parse_property_value(const std::string& text, Color& value);

}  // namespace Tulo
