#pragma once
// Small helpers the object data records and reactions share to write and read their XML:
// attributes of 8-bit text, nodes found or made along a path, numbers in their written form.

#include "base/xml_attributes_reader.h"
#include "base/xml_node.h"

#include <string>
#include <string_view>
#include <utility>

namespace kovra::game::logic {

// Adds the attribute with the 8-bit (Windows-1251) text as its value. A node keeps the first
// value given under a name, so each writer sets an attribute once.
void set_xml_attribute(corvel::xml::Node& node, const std::string& name, std::string_view text);

// The node at the path below the root ("a/b/c"; empty steps are passed over), each missing step
// appended as a new child; the root itself for a path without steps.
corvel::xml::Node& find_or_create_node(corvel::xml::Node& root, std::string_view path);

// The first child of that name, or null.
[[nodiscard]] corvel::xml::Node* find_child(corvel::xml::Node& node, std::string_view name);

// A number as a text stream writes it by default: six significant digits, no trailing zeros.
[[nodiscard]] std::string number_text(double value);
// "true" or "false".
[[nodiscard]] inline const char* bool_text(bool value) { return value ? "true" : "false"; }

// Two integers written with "; " between.
[[nodiscard]] std::string int_pair_text(int first, int second);
// Two integers read with ";" as separator, each by the leading-integer rule (digits after a
// fraction point are dropped, no number reads as 0; a missing second part reads as 0).
[[nodiscard]] std::pair<int, int> int_pair_from_str(std::string_view text);

// Required attributes: a missing key is reported as "Not exists value for: " and the key and
// reads as 0 or false; a present text converts strictly (its conversion error is thrown).
[[nodiscard]] unsigned int required_uint(const corvel::XmlAttributesReader& reader, const std::string& key);
[[nodiscard]] bool required_bool(const corvel::XmlAttributesReader& reader, const std::string& key);

}  // namespace kovra::game::logic
