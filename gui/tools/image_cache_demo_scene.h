#pragma once
// The picture the image cache demo draws: a test texture warped into a trapezoid, turned and
// shrunk with the area-exact rasteriser, the colour adjustments baked into copies, and the
// lighting operations on a veil. Shared by the demo program and its reference-picture test.

#include <memory>

namespace Tulo {
class MemoryImage;
}  // namespace Tulo

namespace kovra::game::gui::demo {

inline constexpr int scene_width = 544;
inline constexpr int scene_height = 288;

// A 64 by 64 checkerboard of 8-pixel cells: grey cells and cells whose red grows to the right and
// green downwards, so that every turn and mirror shows.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> checker_texture(int size = 64, int cell = 8);

[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_image_cache_demo();

}  // namespace kovra::game::gui::demo
