#pragma once
// Numbers of the bonus parameter records in a level description: the number at the start of
// the attribute's text, 0 when there is none (the records keep going with 0 rather than fail).

#include "base/base_fwd.h"

#include <cstdint>
#include <string_view>

namespace kovra::game::logic {

// Out-of-range numbers are clamped to the type's range; negative ones give 0 for u32.
[[nodiscard]] std::int32_t xml_i32(const corvel::XmlAttributesReader& xml, std::string_view key);
[[nodiscard]] std::uint32_t xml_u32(const corvel::XmlAttributesReader& xml, std::string_view key);

}  // namespace kovra::game::logic
