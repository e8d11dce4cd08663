/*
 * Exercises the game's drawing helpers in software, with four routines that paint separate areas
 * of one canvas: a coloured mesh, a picture erased by a brush with the brush's mask, sprites cut
 * from textures, and shapes with fades. The entry point fills the rasterizer table before any
 * triangles are drawn, then passes the same drawing context to each routine in turn. The mesh, the
 * sprites and the fades share one checker texture, while the brush works on its own.
 */
#include "gui/tools/image_cache_demo_scene.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"
#include "gui/lib/alpha_fades.h"
#include "gui/lib/brush_mask.h"
#include "gui/lib/drawing_functions.h"
#include "gui/lib/image_from_parts.h"
#include "gui/lib/images_from_one_texture_drawer.h"
#include "gui/lib/triangle_grid.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui::demo {

namespace {

// A mesh over the texture whose middle points the brush turned translucent red, with the outlines
// of the first cells' triangles.
void triangle_grid(Tulo::Graphics& g, Tulo::MemoryImage& texture)
{
    lib::TriangleGrid grid;
    grid.create({128, 128}, 5, 5);
    grid.set_position({8, 8});
    for (unsigned x = 1; x <= 3; ++x)
        for (unsigned y = 1; y <= 3; ++y) {
            // The point (2, 2) gets alpha 0x40, about a quarter, and its eight neighbours 0xC0,
            // about three quarters, so the mesh is thinnest in the middle.
            grid.point_color(x, y) = x == 2 && y == 2 ? 0x40FF4040u : 0xC0FF8080u;
            // Each recoloured point is also recorded as changed, before triangles() is asked for
            // the vertices below.
            grid.changed_points().insert({static_cast<int>(x), static_cast<int>(y)});
        }
    const lib::TexturedVertex* vertices = grid.triangles();
    g.DrawTrianglesTex(&texture, vertices, static_cast<int>(grid.triangles_count()));
    // Vertices come in threes, so triangle i starts at i * 3 and the four outlines read vertices 0
    // to 11.
    for (int i = 0; i < 4; ++i)
        lib::draw_triangle_outline(g, {vertices[i * 3], vertices[i * 3 + 1], vertices[i * 3 + 2]},
                                   Tulo::Color(255, 255, 0));
}

// The texture kept in 10 by 10 parts, a brush stroke erased across it pixel by pixel.
void erased_by_brush(Tulo::Graphics& g, Tulo::MemoryImage& texture)
{
    lib::ImageFromParts parts;
    parts.create({texture.GetWidth(), texture.GetHeight()}, 10, 10);
    parts.set_image(texture);
    parts.commit_changes();
    lib::BrushParams brush;
    brush.size = 28;
    brush.alpha_max = 255;
    brush.smooth_len = 10;
    const auto mask = lib::create_brush_mask(brush);
    for (int step = 0; step <= 12; ++step) {
        // The centre goes from (10, 60) to (118, 91) along a sine curve. Neighbouring centres lie
        // closer together than the brush's size of 28, so the dabs overlap into one stroke.
        const int cx = 10 + step * 9, cy = 20 + static_cast<int>(std::sin(step * 0.6) * 40.0) + 40;
        for (const auto& point : mask->points) {
            // Null is returned for a point without a pixel, which has to be skipped where the
            // brush reaches past the picture.
            std::uint32_t* pixel = parts.pixel(cx + point.dx, cy + point.dy);
            if (!pixel)
                continue;
            const std::uint32_t alpha = *pixel >> 24;
            // Scales the remaining alpha instead of replacing it, so overlapping dabs erase
            // further and never restore: with mask alpha 128, 255 becomes 127, and a second pass
            // makes it 63. Mask alpha 255 clears the pixel and 0 leaves it alone.
            const std::uint32_t kept = alpha * static_cast<std::uint32_t>(255 - point.alpha) / 255;
            *pixel = (*pixel & 0x00FFFFFFu) | std::min(alpha, kept) << 24;
        }
        parts.commit_changes();
    }
    parts.draw(g, {152, 8});

    // The mask itself, alpha as grey.
    const int side = 2 * (static_cast<int>(brush.size * 0.5) + 1) + 1;
    auto picture = filled_image(side, side, 0xFF000000u);
    for (const auto& point : mask->points) {
        const auto v = static_cast<std::uint32_t>(point.alpha);
        picture->GetBits()[(point.dy + side / 2) * side + point.dx + side / 2] = 0xFF000000u | v << 16 | v << 8 | v;
    }
    picture->MarkBitsChanged();
    g.DrawImage(picture.get(), 152, 144);
}

// Sprites cut from the texture: plain, scaled, turned and translucent, in two packets.
void sprites(Tulo::Graphics& g, Tulo::MemoryImage& texture, Tulo::MemoryImage& other)
{
    ImagesFromOneTextureDrawer drawer;
    const auto item = [](Tulo::MemoryImage& from, float x, float y, float angle, float scale, int alpha) {
        ImagesFromOneTextureDrawer::Item it;
        // The item keeps the texture's address, so the texture has to live until the drawer has
        // drawn.
        it.texture = &from;
        it.x0 = 16;
        it.y0 = 16;
        it.x1 = 48;
        it.y1 = 48;
        it.position = {x, y};
        it.angle = angle;
        // Half of the 32-pixel side of the cut square, so turning and scaling work about its
        // middle.
        it.pivot = {16, 16};
        it.scale = scale;
        it.alpha = alpha;
        return it;
    };
    drawer.add_item(item(texture, 296, 16, 0, 1, 255));
    drawer.add_item(item(texture, 344, 16, 0, 1.5f, 255));
    drawer.add_item(item(other, 296, 72, 0.6f, 1, 255));
    // Returns to the first texture after an item from the other one, so items sharing a texture
    // are not all added in a row.
    drawer.add_item(item(texture, 344, 72, -0.4f, 1, 128));
    drawer.draw(g);
}

// The drawing helpers and the two fades half way.
void helpers_and_fades(Tulo::Graphics& g, const std::shared_ptr<Tulo::MemoryImage>& texture)
{
    lib::draw_circle(g, {440, 56, 40}, Tulo::Color(120, 255, 120), 24);
    lib::draw_image_alpha(g, *texture, {408, 24}, 128);
    lib::darken_rect(g, {400, 100, 500, 120}, 160);

    AppearanceByAlphaParams appear;
    appear.alpha_dst = 255;
    appear.alpha_speed = 255;
    AppearanceByAlpha appearance(texture, 0, appear);
    appearance.update(0.25f);
    // Drawn at a fractional position, while the other fade takes whole pixels, so both kinds of
    // point are covered.
    appearance.draw(g, math::Point2<float>(296.5f, 144.0f));

    DisappearanceByAlphaParams vanish;
    vanish.alpha_dst = 0;
    vanish.alpha_speed = 255;
    DisappearanceByAlpha disappearance(texture, 255, vanish);
    disappearance.update(0.25f);
    disappearance.draw(g, math::Point2<int>(368, 144));
}

}  // namespace

std::shared_ptr<Tulo::MemoryImage> draw_game_lib_demo()
{
    Tulo::InitRasterizerTable();  // the triangle lists' software path; the application does it at start-up
    auto canvas = filled_image(game_lib_scene_width, game_lib_scene_height, 0xFF303848u);
    const auto texture = checker_texture();
    const auto small_cells = checker_texture(64, 4);
    Tulo::Graphics g(canvas.get());
    triangle_grid(g, *texture);
    // The temporary texture lives until the call returns, which is long enough because the parts
    // built from it are local to that call.
    erased_by_brush(g, *checker_texture(105, 8));
    sprites(g, *texture, *small_cells);
    helpers_and_fades(g, texture);
    return canvas;
}

}  // namespace kovra::game::gui::demo
