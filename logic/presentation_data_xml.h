#pragma once
// The value forms shared by the readers and writers of presentations, shadows, key lists and
// light sources in the object files, beside those of obj_data_xml.h: pairs written "x; y" and
// read around ";", and attributes that can be set again.

#include "base/math/point2.h"

#include <string>
#include <string_view>

namespace kovra::corvel {
class XmlAttributesReader;
}
namespace kovra::corvel::xml {
class Node;
}

namespace kovra::game::logic::presentation_xml {

// Each number in the default stream notation (number_text): {1, 0.25} -> "1; 0.25".
[[nodiscard]] std::string pair_text(math::Point2f value);
[[nodiscard]] std::string pair_text(math::Point2i value);

// The pair under the key, "0;0" when it is absent (an integer pair reports a text without ";").
[[nodiscard]] math::Point2f float_pair(const corvel::XmlAttributesReader& reader, const std::string& key);
[[nodiscard]] math::Point2i int_pair(const corvel::XmlAttributesReader& reader, const std::string& key);

// Sets the attribute to the 8-bit text, replacing a value it had (a record written again into
// the same node, as a shadow rewritten by the editor, must not keep its old values).
void set_attribute(corvel::xml::Node& node, std::string_view name, std::string_view text);

}  // namespace kovra::game::logic::presentation_xml
