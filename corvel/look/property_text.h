#pragma once
// The text forms of the editable look's values: two ints or a colour's four channels written
// in plain decimal joined by "; ", and read back by taking the integers of a text with any one
// character after each as its separator ("12; 34", "12,34", "-5 ;7").

#include "framework/image/color.h"

#include "base/math/dimensions2.h"
#include "base/math/point2.h"

#include <string>
#include <string_view>
#include <vector>

namespace kovra::corvel {

[[nodiscard]] std::string to_property_text(math::Point2i value);
[[nodiscard]] std::string to_property_text(math::Dimensions2i value);
[[nodiscard]] std::string to_property_text(const Tulo::Color& value);

// At least two integers: the first two (further ones ignored). False, value untouched, with fewer.
bool parse_point(std::string_view text, math::Point2i& value);
bool parse_dimensions(std::string_view text, math::Dimensions2i& value);
// At least three integers: red, green, blue, and alpha from a fourth (else 255). With fewer the
// value becomes opaque black and the answer is false.
bool parse_color(std::string_view text, Tulo::Color& value);

}  // namespace kovra::corvel
