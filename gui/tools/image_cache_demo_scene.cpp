/*
 * Builds one fixed picture out of generated input: a checker texture is warped, recoloured and
 * lit, and each result is blitted to a hard-coded spot of a single canvas. draw_image_cache_demo
 * drives it all; the local helpers each set up one parameter block, have the view code make an
 * image from it and place that image. The inputs contain nothing random or timed, which suits
 * comparison with a stored reference picture. The two image makers at the end of the helpers serve
 * the drawing function too and can be called from outside.
 */
#include "gui/tools/image_cache_demo_scene.h"

#include "framework/image/draw_mode.h"
#include "framework/image/memory_image.h"
#include "gui/lib/text_images.h"
#include "gui/view/colour_adjustment.h"
#include "gui/view/lighting_image_ops.h"
#include "gui/view/warped_cache.h"
#include "logic/geometry/position_drawing_params.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui::demo {

namespace {

using logic::PositionDrawingParams;

// Has to agree with the default size of checker_texture: turned() lays its corners out for this
// size, while warp() reads the size from the texture itself.
constexpr int texture_size = 64;

void place(Tulo::MemoryImage& canvas, Tulo::MemoryImage& image, int x, int y)
{
    canvas.Blit(&image, x, y, {0, 0, image.GetWidth(), image.GetHeight()}, Tulo::Color(255, 255, 255),
                Tulo::DrawMode::normal);
}

PositionDrawingParams with_corners(std::array<math::Point2<float>, 4> corners)
{
    PositionDrawingParams params;
    params.corners = corners;
    return params;
}

// The texture drawn with the parameters; placed so that its box starts at (x, y).
void warp(Tulo::MemoryImage& canvas, Tulo::MemoryImage& texture, const PositionDrawingParams& params, int x, int y)
{
    // The width stands for both sides here and in the centre below, so the texture has to be
    // square.
    const float size = static_cast<float>(texture.GetWidth());
    const obj_drawer::WarpedCache cache = obj_drawer::warp_still_image(
        "demo", params, {{0, 0}, {0, 0, texture.GetWidth(), texture.GetHeight()}}, {size, size},
        {size / 2, size / 2}, texture);
    place(canvas, *cache.image, x, y);
}

PositionDrawingParams turned(float angle, float scale)
{
    PositionDrawingParams params;
    params.set_size({texture_size, texture_size}, {0.5f, 0.5f});
    (void)params.set_angle(angle);
    (void)params.set_scale(scale);
    return params;
}

// Starts from default parameters and lets the callback change just the fields under test, so each
// picture shows one adjustment. The callback is a plain function pointer, which a lambda converts
// to only when it captures nothing.
void adjusted(Tulo::MemoryImage& canvas, Tulo::MemoryImage& texture, void (*adjust)(PositionDrawingParams&), int x,
              int y)
{
    PositionDrawingParams params;
    adjust(params);
    std::shared_ptr<Tulo::MemoryImage> copy;
    create_image(copy, 0, 0, 0, 0, texture, params);
    place(canvas, *copy, x, y);
}

}  // namespace

std::shared_ptr<Tulo::MemoryImage> filled_image(int width, int height, std::uint32_t fill)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(width, height);
    // One factor is widened first so that the product is computed as size_t and not as int.
    // Writing through GetBits is followed by MarkBitsChanged throughout these functions.
    std::fill_n(image->GetBits(), static_cast<std::size_t>(width) * height, fill);
    image->MarkBitsChanged();
    return image;
}

std::shared_ptr<Tulo::MemoryImage> checker_texture(int size, int cell)
{
    auto texture = filled_image(size, size, 0);
    std::uint32_t* bits = texture->GetBits();
    // At least one cell, as the divisions below use cells - 1. The size should be a whole multiple
    // of the cell: otherwise a partial last column has index cells, and its red would exceed 255
    // and run into the alpha bits.
    const int cells = std::max(size / cell, 1);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int cx = x / cell, cy = y / cell;
            const std::uint32_t red = static_cast<std::uint32_t>(cx * 255 / std::max(cells - 1, 1));
            const std::uint32_t green = static_cast<std::uint32_t>(cy * 255 / std::max(cells - 1, 1));
            // Cells with an even index sum are coloured, the others grey. With the defaults, cell
            // (2, 0) has red 2 * 255 / 7 = 72 and green 0, giving 0xFF480040, and cell (1, 0) is
            // grey.
            bits[y * size + x] = (cx + cy) % 2 ? 0xFFD8D8D8u : 0xFF000000u | red << 16 | green << 8 | 0x40u;
        }
    }
    texture->MarkBitsChanged();
    return texture;
}

std::shared_ptr<Tulo::MemoryImage> draw_image_cache_demo()
{
    auto canvas = filled_image(scene_width, scene_height, 0xFF303848u);
    const auto texture = checker_texture();

    // Row 1: the texture, a trapezoid, a perspective quad, a turn, a turn with shrinking.
    place(*canvas, *texture, 8, 8);
    // The corners span a box 128 wide, so at x = 80 it ends at 208, 8 pixels before the next
    // picture.
    warp(*canvas, *texture, with_corners({{{24, 0}, {104, 0}, {128, 112}, {0, 112}}}), 80, 8);
    warp(*canvas, *texture, with_corners({{{0, 10}, {96, 0}, {110, 112}, {6, 80}}}), 216, 8);
    warp(*canvas, *texture, turned(0.5f, 1.0f), 336, 8);
    warp(*canvas, *texture, turned(-1.0f, 0.45f), 440, 16);

    // Row 2: hue, colourising, mirroring, brightness and contrast, saturation and alpha, a silhouette.
    adjusted(*canvas, *texture, [](PositionDrawingParams& p) { p.hue = 4.0f / 3.0f; }, 8, 136);
    adjusted(*canvas, *texture, [](PositionDrawingParams& p) {
        p.tint = true;
        p.tint_color = {40, 140, 220};
    }, 80, 136);
    adjusted(*canvas, *texture, [](PositionDrawingParams& p) {
        p.flip_horizontal = true;
        p.flip_vertical = true;
    }, 152, 136);
    adjusted(*canvas, *texture, [](PositionDrawingParams& p) {
        p.brightness = 0.15f;
        p.contrast = 0.8f;
    }, 224, 136);
    adjusted(*canvas, *texture, [](PositionDrawingParams& p) {
        p.saturation = -1.0f;
        p.alpha = -0.5f;
    }, 296, 136);
    place(*canvas, *lib::make_silhouette_image(*texture, 160), 368, 136);

    // Lighting: a darkening at intensity 0.5 with its inverse, then a torch cut out of a veil.
    auto lighting = filled_image(texture_size, texture_size, 0xFFFFFFFFu);
    auto darkening = filled_image(texture_size, texture_size, 0);
    for (int i = 0; i < texture_size * texture_size; ++i) {
        // A grey ramp from 40 in the left column to 40 + 63 * 3 = 229 in the right one, so it
        // stays within a byte.
        const std::uint32_t v = static_cast<std::uint32_t>(40 + (i % texture_size) * 3);
        darkening->GetBits()[i] = 0xFF000000u | v << 16 | v << 8 | v;
    }
    darkening->MarkBitsChanged();
    const auto inverted = make_inverted_image(*darkening);
    apply_darkening(*lighting, *darkening, inverted.get(), 0.5f, true, false);
    place(*canvas, *lighting, 440, 136);

    auto veil = filled_image(texture_size, texture_size, 0xE0101020u);
    auto light = filled_image(32, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x - 15.5f, y - 15.5f);
            // Brightness falls by 16 per pixel from the centre and reaches 0 just before the edge,
            // at a distance of about 15.9. The clamp comes before the cast because the corners,
            // about 21.9 away, would be negative, and converting that to unsigned is undefined.
            const auto v = static_cast<std::uint32_t>(std::max(0.0f, 255.0f - d * 16.0f));
            light->GetBits()[y * 32 + x] = 0xFF000000u | v << 16 | v << 8 | v;
        }
    light->MarkBitsChanged();
    apply_torch_to_alpha(*veil, *light, {20, 12});
    // The texture goes down first, so that it shows through where the torch thinned the veil.
    place(*canvas, *texture, 8, 208);
    place(*canvas, *veil, 8, 208);
    return canvas;
}

}  // namespace kovra::game::gui::demo
