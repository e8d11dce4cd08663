#pragma once
// The value forms shared by the readers and writers of presentations, shadows, key lists and
// light sources in the object files: floats in the default stream notation, pairs written
// "x; y" and read around ";", booleans "true"/"false", and nodes found or made along a path.

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <string>
#include <string_view>

namespace kovra::game::logic::presentation_xml {

// Six significant digits, no trailing zeros, never depending on the locale: 1 -> "1", 0.25 -> "0.25".
[[nodiscard]] std::string float_text(float value);
[[nodiscard]] std::string pair_text(math::Point2f value);
[[nodiscard]] std::string pair_text(math::Point2i value);
[[nodiscard]] inline std::string bool_text(bool value) { return value ? "true" : "false"; }

// The pair under the key, "0;0" when it is absent (an integer pair reports a text without ";").
[[nodiscard]] math::Point2f float_pair(const corvel::XmlAttributesReader& reader, const std::string& key);
[[nodiscard]] math::Point2i int_pair(const corvel::XmlAttributesReader& reader, const std::string& key);

// Sets the attribute to the 8-bit text, replacing a value it had.
void set_attribute(corvel::xml::Node& node, std::string_view name, std::string_view text);
// The node at the "/"-separated path below the root (the root itself for an empty path); each
// missing step is added as a new last child.
corvel::xml::Node& node_at(corvel::xml::Node& root, std::string_view path);

}  // namespace kovra::game::logic::presentation_xml
