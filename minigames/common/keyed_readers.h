#pragma once
// Settings readers whose conversion errors name the key ("<key>: Cannot convert value to
// UInt"), so that a bad value in a settings file can be found; otherwise as settings_readers.h.

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <string>

namespace kovra {

[[nodiscard]] unsigned uint_at(const corvel::XmlAttributesReader& reader, const std::string& key);
[[nodiscard]] float float_at(const corvel::XmlAttributesReader& reader, const std::string& key);
// "x;y" read as two floats, each truncated toward zero; (0, 0) when absent.
[[nodiscard]] math::Point2<int> truncated_pair_at(const corvel::XmlAttributesReader& reader, const std::string& key);

}  // namespace kovra
