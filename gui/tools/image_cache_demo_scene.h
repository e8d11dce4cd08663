#pragma once
// The pictures the image cache demo draws. The caches: a test texture warped into a trapezoid,
// turned and shrunk with the area-exact rasteriser, the colour adjustments baked into copies, and
// the lighting operations on a veil. The game library: a triangle grid with recoloured points, an
// image kept in parts erased by a brush, sprites batched from one texture, the drawing helpers and
// the alpha fades. Shared by the demo program and its reference-picture tests.

#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>

namespace kovra::game::gui::demo {

inline constexpr int scene_width = 544;
inline constexpr int scene_height = 288;

// Every pixel the given ARGB value.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> filled_image(int width, int height, std::uint32_t fill);

// A 64 by 64 checkerboard of 8-pixel cells: grey cells and cells whose red grows to the right and
// green downwards, so that every turn and mirror shows.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> checker_texture(int size = 64, int cell = 8);

[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_image_cache_demo();

inline constexpr int game_lib_scene_width = 512;
inline constexpr int game_lib_scene_height = 192;

[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_game_lib_demo();

inline constexpr int object_images_scene_width = 488;
inline constexpr int object_images_scene_height = 128;

// The object image functions: a checker's corners stretched over rectangles, the checker
// mirrored each way, a task list picture turned, fitted and outlined, and entry points on the
// border of a small screen.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_object_images_demo();

}  // namespace kovra::game::gui::demo
