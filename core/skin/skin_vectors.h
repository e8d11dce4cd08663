#pragma once
// Two-component values ("x;y") read from the common skin, for the screens and the play desktop.

#include "base/math/point2.h"

#include <string>

namespace kovra::game::core {

// The attribute parsed as two integers / floats. An empty or absent attribute is reported
// ("Empty value for Vector2I in skin_common. skin_path = <path> attr_name = <name>"), and so is
// a text the parser cannot read; the answer is what the parser made of it.
[[nodiscard]] math::Point2<int> skin_common_vector2i(const std::string& skin_path, const std::string& attr_name);
[[nodiscard]] math::Point2<float> skin_common_vector2f(const std::string& skin_path, const std::string& attr_name);

}  // namespace kovra::game::core
