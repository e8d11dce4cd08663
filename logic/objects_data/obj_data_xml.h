#pragma once
// Reads of required attributes shared by the object action kinds.

#include "base/xml/xml_attributes_reader.h"

#include <string>

namespace kovra::game::logic {

// A missing key is reported as "Not exists value for: " and the key and reads as 0 or false;
// a present text converts strictly (its conversion error is thrown).
[[nodiscard]] unsigned int required_uint(const corvel::XmlAttributesReader& reader, const std::string& key);
[[nodiscard]] bool required_bool(const corvel::XmlAttributesReader& reader, const std::string& key);

}  // namespace kovra::game::logic
