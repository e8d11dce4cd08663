#pragma once
// Whether a pixel of an object image counts as visible: its alpha reaches the skin's threshold
// "visible_pixel_alpha" of "menu/game", raised by the factor the image's alpha was raised by.

#include <cstdint>

namespace kovra::game::core {

// The common skin's "menu/game" "visible_pixel_alpha", read once per installed common skin;
// without it (no skin, or no attribute) the expectation is reported once and 0 answered.
[[nodiscard]] int visible_pixel_alpha();

// alpha >= min(255, (k + 1) * threshold).
[[nodiscard]] bool is_visible_pixel(std::uint32_t argb, float image_alpha_k, int threshold);
[[nodiscard]] bool is_visible_pixel(std::uint32_t argb, float image_alpha_k);

}  // namespace kovra::game::core
