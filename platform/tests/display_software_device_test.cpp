/*
 * Draws small shapes with the software Direct3D device and checks the pixels they leave. The
 * SoftwareDevice fixture opens a scene on a navy 16 x 16 target; a test then sets a texture,
 * palette, blend or viewport, draws vertices, often from Quad(), and reads pixels with At(). The
 * scissor test draws one scene whole and then cut to rectangles, and compares the two. The row
 * tests at the end go round the device: they compare the row and span functions with blend_argb()
 * or with each other, bit for bit, with a spare pixel at both ends to catch writes outside the
 * span.
 */
#include "platform/display_software_device.h"
#include "platform/software_layer.h"
#include "platform/software_shading.h"
#include "platform/software_triangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using platform::PrimitiveType;
using platform::TLVertex;

// A quad covering pixels [x0, x1) x [y0, y1) as a strip: top-left, bottom-left, top-right,
// bottom-right (pixel centres sit at whole coordinates, so pixel edges are at -0.5).
std::array<TLVertex, 4> Quad(float x0, float y0, float x1, float y1, std::uint32_t colour)
{
    // Quad(4, 4, 8, 8) has edges at 3.5 and 7.5, so the centres 4 to 7 lie inside and none lies on
    // an edge. The last two values of a vertex are its texture coordinates, 0 to 1 across the
    // quad: in a quad 8 pixels wide, the pixel at offset n samples (n + 0.5) / 8.
    return {TLVertex{x0 - 0.5f, y0 - 0.5f, 0, 1, colour, 0, 0, 0}, TLVertex{x0 - 0.5f, y1 - 0.5f, 0, 1, colour, 0, 0, 1},
            TLVertex{x1 - 0.5f, y0 - 0.5f, 0, 1, colour, 0, 1, 0}, TLVertex{x1 - 0.5f, y1 - 0.5f, 0, 1, colour, 0, 1, 1}};
}

// The scene is already open when a test body starts. Tests that set no blend get the device's
// initial one, which mixes by source alpha.
struct SoftwareDevice : ::testing::Test {
    platform::SoftwareDirect3DDevice device;
    std::shared_ptr<platform::Surface> target = std::make_shared<platform::Surface>(16, 16, platform::PixelFormat::xrgb8888(), 0);

    void SetUp() override
    {
        target->fill(nullptr, 0x000080);
        // The target has to be in place before the scene is begun on it.
        ASSERT_EQ(device.set_render_target(target), platform::dd_ok);
        ASSERT_EQ(device.begin_scene(), platform::dd_ok);
    }
    // The target has no alpha channel, so the top byte is dropped and expected colours are written
    // as plain RRGGBB.
    std::uint32_t At(int x, int y) const { return target->argb(x, y) & 0xFFFFFF; }
};

TEST_F(SoftwareDevice, QuadCoversExactlyItsPixelsOnce)
{
    // Half-transparent: a pixel drawn twice along the shared diagonal would come out darker.
    const auto quad = Quad(4, 4, 8, 8, 0x80FF0000);
    ASSERT_EQ(device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4), platform::dd_ok);
    // A scene is still open here, so a second begin is refused; in the same way the draw after
    // end_scene() is refused below.
    EXPECT_EQ(device.begin_scene(), platform::make_display_result(760));
    ASSERT_EQ(device.end_scene(), platform::dd_ok);
    const std::uint32_t once = At(4, 4);
    // Alpha 0x80 of red over navy: red 255 * 128 / 255 = 128 (0x80), blue 128 * 127 / 255 = 63.7,
    // rounded to 64 (0x40).
    EXPECT_EQ(once, 0x800040u);
    // Goes one pixel beyond the quad on each side, so a shape that is too large fails as well as
    // one with holes.
    for (int y = 3; y <= 8; ++y)
        for (int x = 3; x <= 8; ++x)
            EXPECT_EQ(At(x, y), (x >= 4 && x < 8 && y >= 4 && y < 8) ? once : 0x000080u) << x << "," << y;
    EXPECT_EQ(device.draw_primitive(PrimitiveType::triangle_list, quad.data(), 3), platform::make_display_result(761));
}

// A quad whose edges lie on pixel centres (as one clipped to the screen's top and left edges
// does) takes its top row and left column and leaves the bottom row and right column to the
// neighbour below or right, as the top-left rule says.
TEST_F(SoftwareDevice, EdgesOnPixelCentresFollowTheTopLeftRule)
{
    const std::array<TLVertex, 4> quad = {TLVertex{0, 0, 0, 1, 0xFFFF0000, 0, 0, 0}, TLVertex{0, 4, 0, 1, 0xFFFF0000, 0, 0, 1},
                                          TLVertex{4, 0, 0, 1, 0xFFFF0000, 0, 1, 0}, TLVertex{4, 4, 0, 1, 0xFFFF0000, 0, 1, 1}};
    ASSERT_EQ(device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4), platform::dd_ok);
    ASSERT_EQ(device.end_scene(), platform::dd_ok);
    // The centres in row 4 and column 4 lie exactly on the bottom and right edges and must stay
    // navy.
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x <= 5; ++x)
            EXPECT_EQ(At(x, y), (x < 4 && y < 4) ? 0xFF0000u : 0x000080u) << x << "," << y;
}

TEST_F(SoftwareDevice, TexturesAreSampledModulatedAndClamped)
{
    auto texture = device.create_texture(2, 2, platform::texture_r5g6b5);
    ASSERT_TRUE(texture);
    texture->fill(nullptr, 0xFFFF);
    // Only the bottom right texel is red. Over 8 pixels each texel covers 4 x 4, so (1, 1) shows a
    // white one and (6, 6) the red one.
    texture->set_pixel(1, 1, 0xF800);
    device.set_texture(texture);
    // With blending off the result is texel times vertex colour, written without regard to the
    // background.
    device.set_blend(false, platform::BlendFactor::one, platform::BlendFactor::zero);
    const auto quad = Quad(0, 0, 8, 8, 0xFFFFFFFF);
    device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4);
    // After the change below, pixel (15, 6) has u = 0.9375 * 2 - 0.5 = 1.375. Clamped, it takes
    // the red texel, and red times green is black; wrapped to 0.375 it would take a white one and
    // come out green.
    auto tinted = Quad(8, 0, 16, 8, 0xFF00FF00);
    for (auto& v : tinted)
        v.u = v.u * 2 - 0.5f;  // runs past both sides: clamped to the edge texels
    device.draw_primitive(PrimitiveType::triangle_strip, tinted.data(), 4);
    device.end_scene();
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(6, 6), 0xFF0000u);
    EXPECT_EQ(At(8, 1), 0x00FF00u);
    EXPECT_EQ(At(15, 6), 0x000000u);  // red texel times green
    platform::Direct3DCaps noPalettes;
    // Once the caps lack the palette format, create_texture() gives null instead of a texture.
    noPalettes.texture_formats &= ~platform::texture_palette8;
    device.set_caps(noPalettes);
    EXPECT_EQ(device.create_texture(4, 4, platform::texture_palette8), nullptr);
}

std::array<platform::PaletteEntry, platform::palette_size> Entries(std::initializer_list<platform::PaletteEntry> first)
{
    // The braces set the entries not listed to zero. The list must not be longer than the palette,
    // as the copy does not check.
    std::array<platform::PaletteEntry, platform::palette_size> entries{};
    std::copy(first.begin(), first.end(), entries.begin());
    return entries;
}

// The card looks a texel up in the palette (alpha from the entry's flags byte) before it blends.
TEST_F(SoftwareDevice, PalettisedTexturesAreSampledThroughTheirPalette)
{
    // Index 0 is opaque red, 1 is blue at half alpha and 2 is green with alpha 0. The two texels
    // that are not set below are expected to hold index 0.
    const auto entries = Entries({{255, 0, 0, 255}, {0, 0, 255, 0x80}, {0, 255, 0, 0}});
    struct Case {
        std::uint32_t caps;
        // With the alpha cap, blue is 255 * 128 / 255 + 128 * 127 / 255 = 191.7, rounded to 0xC0.
        std::uint32_t halfBlue;     // index 1 over the navy background
        std::uint32_t transparent;  // index 2
    };
    const Case cases[] = {
        {platform::palette_8bit | platform::palette_alpha, 0x0000C0, 0x000080},
        {platform::palette_8bit, 0x0000FF, 0x00FF00},  // without the alpha cap every entry is opaque
    };
    for (const auto& c : cases) {
        std::shared_ptr<platform::Palette> palette;
        ASSERT_EQ(device.create_palette(c.caps, entries.data(), palette), platform::dd_ok);
        auto texture = device.create_texture(2, 2, platform::texture_palette8);
        ASSERT_TRUE(texture);
        // Two one-byte texels need 2 bytes, but rows are padded to a multiple of 4; code that
        // fills a texture must step by the pitch, not by the width.
        EXPECT_EQ(texture->pitch(), 4);
        texture->set_pixel(1, 0, 1);
        texture->set_pixel(0, 1, 2);
        ASSERT_EQ(texture->set_palette(palette), platform::dd_ok);
        device.set_texture(texture);
        // The case before has drawn here, and the half-clear and clear texels need the navy
        // background again.
        target->fill(nullptr, 0x000080);
        const auto quad = Quad(0, 0, 8, 8, 0xFFFFFFFF);
        device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4);
        EXPECT_EQ(At(1, 1), 0xFF0000u);
        EXPECT_EQ(At(6, 1), c.halfBlue);
        EXPECT_EQ(At(1, 6), c.transparent);
        // New entries reach the texture they are attached to.
        const platform::PaletteEntry green{0, 255, 0, 255};
        ASSERT_EQ(palette->set_entries(0, 1, &green), platform::dd_ok);
        // Drawn again without attaching the palette anew: (6, 6) lies on the texel (1, 1), whose
        // index 0 is now green.
        device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4);
        EXPECT_EQ(At(6, 6), 0x00FF00u);
    }
}

TEST_F(SoftwareDevice, BilinearFilteringBlendsPaletteColoursNotIndices)
{
    const auto entries = Entries({{0, 0, 0, 255}, {255, 255, 255, 255}});
    std::shared_ptr<platform::Palette> palette;
    ASSERT_EQ(device.create_palette(platform::palette_8bit | platform::palette_alpha, entries.data(), palette), platform::dd_ok);
    auto texture = device.create_texture(2, 1, platform::texture_palette8);
    ASSERT_TRUE(texture);
    // The two texels are index 0, black, and index 1, white. Mixing the indices could only end at
    // one of these two, never at a grey.
    texture->set_pixel(1, 0, 1);
    ASSERT_EQ(texture->set_palette(palette), platform::dd_ok);
    device.set_texture(texture);
    device.set_linear_filter(true);
    const auto quad = Quad(0, 0, 4, 1, 0xFFFFFFFF);
    device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4);
    // Pixel 1 samples u = 1.5 / 4 = 0.375, which is 0.375 * 2 - 0.5 = 0.25 of the way from the
    // first texel to the second: 255 * 0.25 = 63.75, or 0x40. Pixel 2 is at 0.75: 191.25, or 0xBF.
    EXPECT_EQ(At(1, 0), 0x404040u);
    EXPECT_EQ(At(2, 0), 0xBFBFBFu);
}

TEST(SoftwareDevicePalettes, RefusedWhereTheCardWouldRefuseThem)
{
    platform::SoftwareDirect3DDevice device;
    const auto entries = Entries({});
    std::shared_ptr<platform::Palette> palette;
    // The alpha flag only adds to an 8-bit palette; alone it does not describe one.
    EXPECT_EQ(device.create_palette(platform::palette_alpha, entries.data(), palette), platform::dderr_invalidparams);
    EXPECT_FALSE(palette);
    EXPECT_EQ(device.create_palette(platform::palette_8bit, nullptr, palette), platform::dderr_invalidparams);
    ASSERT_EQ(device.create_palette(platform::palette_8bit, entries.data(), palette), platform::dd_ok);
    auto colour = device.create_texture(2, 2, platform::texture_r5g6b5);
    EXPECT_EQ(colour->set_palette(palette), platform::dderr_invalidpixelformat);
    platform::PaletteEntry out[2];
    // Start and count are checked together: 255 + 2 runs past the 256 entries, while 254 + 2 ends
    // exactly at the last one and is accepted below.
    EXPECT_EQ(palette->get_entries(255, 2, out), platform::dderr_invalidparams);
    EXPECT_EQ(palette->set_entries(-1, 1, out), platform::dderr_invalidparams);
    EXPECT_EQ(palette->get_entries(254, 2, out), platform::dd_ok);
}

TEST_F(SoftwareDevice, BlendModesOfTheDisplay)
{
    target->fill(nullptr, 0x808080);
    struct Case {
        platform::BlendFactor source;
        platform::BlendFactor dest;
        std::uint32_t colour;
        int expected;
    };
    // Over grey 0x80: half-clear white gives 128 + 128 * 127 / 255 = 191.7 (0xC0), adding 0x20
    // gives 0xA0, and multiplying by 0x80 gives 128 * 128 / 255 = 64.3 (0x40).
    const Case cases[] = {
        {platform::BlendFactor::src_alpha, platform::BlendFactor::inv_src_alpha, 0x80FFFFFF, 0xC0},
        {platform::BlendFactor::src_alpha, platform::BlendFactor::one, 0xFF202020, 0xA0},
        {platform::BlendFactor::zero, platform::BlendFactor::src_color, 0xFF808080, 0x40},
    };
    int x = 0;
    for (const auto& c : cases) {
        device.set_blend(true, c.source, c.dest);
        const auto quad = Quad(static_cast<float>(x), 0, static_cast<float>(x + 4), 4, c.colour);
        device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4);
        EXPECT_NEAR(static_cast<int>(At(x + 1, 1) & 0xFF), c.expected, 1) << x;
        // Each case gets its own four columns, so it blends with untouched grey and not with the
        // result before it.
        x += 4;
    }
}

TEST_F(SoftwareDevice, LineStripAndViewport)
{
    // The line runs from x = 1 to 12, but columns 0 to 7 are all the viewport lets through.
    device.set_viewport({0, 0, 8, 16});
    const TLVertex line[] = {{1, 1, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {12, 1, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    device.draw_primitive(PrimitiveType::line_strip, line, 2);
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(7, 1), 0xFFFFFFu);
    EXPECT_EQ(At(8, 1), 0x000080u);  // outside the viewport
}

}  // namespace

namespace {

// Clears, then draws a scaled, filtered and tinted quad, a turned triangle, a line and a translucent fill into
// the device's target: the shapes a frame is made of, each running across the scissor's edges.
void DrawScene(platform::SoftwareDirect3DDevice& device, const std::shared_ptr<platform::Surface>& texture)
{
    device.clear(0xFF203040);
    device.set_texture(texture);
    device.set_linear_filter(true);
    device.set_blend(true, platform::BlendFactor::src_alpha, platform::BlendFactor::inv_src_alpha);
    // The fractional corners keep edges and texture samples off whole pixels, so a clipped drawing
    // that starts its interpolation at the wrong place gives different colours.
    auto scaled = Quad(1.3f, 2.6f, 27.7f, 21.2f, 0xC0FFE0A0);
    device.draw_primitive(PrimitiveType::triangle_strip, scaled.data(), 4);
    const std::array<TLVertex, 3> turned = {TLVertex{3.2f, 30.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                            TLVertex{29.9f, 4.1f, 0, 1, 0x80FFFFFF, 0, 1, 0.2f},
                                            TLVertex{25.4f, 31.0f, 0, 1, 0xFF80FF80, 0, 0.7f, 1}};
    device.draw_primitive(PrimitiveType::triangle_list, turned.data(), 3);
    device.set_texture(nullptr);
    const std::array<TLVertex, 2> line = {TLVertex{0.4f, 31.2f, 0, 1, 0xFF20FF20, 0, 0, 0},
                                          TLVertex{31.3f, 0.7f, 0, 1, 0xFF20FF20, 0, 0, 0}};
    device.draw_primitive(PrimitiveType::line_strip, line.data(), 2);
    auto veil = Quad(0, 10, 32, 20, 0x60000000);
    // Quad() orders its corners for a strip. A fan needs them in turn around the outline: top
    // left, top right, bottom right, bottom left.
    device.draw_primitive(PrimitiveType::triangle_fan, std::array<TLVertex, 4>{veil[0], veil[2], veil[3], veil[1]}.data(), 4);
}

}  // namespace

TEST(SoftwareDeviceScissor, WritesInsideItsRectanglesWhatTheWholeDrawingWrites)
{
    platform::SoftwareDirect3DDevice device;
    auto texture = device.create_texture(8, 8, platform::texture_a8r8g8b8);
    ASSERT_TRUE(texture);
    // Each texel gets a colour of its own, so sampling a wrong one shows. The largest factor is 7,
    // and 7 * 0x1F = 217 fits a byte, so no channel runs into the next.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture->set_pixel(x, y, texture->format().from_argb(0xFF000000u | (x * 0x1F0000u) | (y * 0x1F00u) | ((x ^ y) * 0x1Fu)));
    // Each drawing gets a new target filled with a colour of its own, while device and texture are
    // shared. The empty scissor list stands for no limit; it is set again at the end so that the
    // rectangles do not stay on the device.
    const auto draw = [&](const std::vector<platform::SurfaceRect>& scissor) {
        auto target = std::make_shared<platform::Surface>(32, 32, platform::PixelFormat::xrgb8888(), 0);
        target->fill(nullptr, 0x123456);
        EXPECT_EQ(device.set_render_target(target), platform::dd_ok);
        EXPECT_EQ(device.set_scissor(scissor), platform::dd_ok);
        EXPECT_EQ(device.begin_scene(), platform::dd_ok);
        DrawScene(device, texture);
        EXPECT_EQ(device.end_scene(), platform::dd_ok);
        EXPECT_EQ(device.set_scissor({}), platform::dd_ok);
        return target;
    };
    const auto whole = draw({});
    // The whole target, three rectangles of which two meet at x = 13, single pixels in opposite
    // corners, and a column one pixel wide. None overlap; a pixel drawn twice at the seam would be
    // blended twice and differ from the whole drawing.
    for (const std::vector<platform::SurfaceRect>& rects :
         {std::vector<platform::SurfaceRect>{{0, 0, 32, 32}}, {{5, 3, 13, 29}, {13, 3, 31, 11}, {20, 24, 32, 32}},
          {{0, 0, 1, 1}, {31, 31, 32, 32}}, {{7, 9, 8, 30}}}) {
        const auto part = draw(rects);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool inside = std::any_of(rects.begin(), rects.end(), [&](const platform::SurfaceRect& r) {
                    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                });
                // Outside the rectangles the fill colour must survive even the clear that starts
                // the scene.
                ASSERT_EQ(part->argb(x, y), inside ? whole->argb(x, y) : 0xFF123456u) << x << "," << y;
            }
    }
}

// The light multiplied over a kept scene in one pass gives each pixel the device's multiplying
// blend (zero, src_color), for rows of every length around the vector steps, apart from the scene
// and in place, with and without an alpha channel (the frame's format has none: its pixels are
// read as opaque and written with the unused byte clear).
TEST(SoftwareLayer, AMultipliedRowIsTheMultiplyingBlendPixelByPixel)
{
    // A fixed seed and wrapping unsigned arithmetic give the same values on each run, so a failure
    // can be repeated.
    std::uint32_t noise = 77;
    const auto next = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return noise;
    };
    for (const platform::PixelFormat& format : {platform::PixelFormat::argb8888(), platform::PixelFormat::xrgb8888()})
        for (const int count : {0, 1, 3, 4, 15, 16, 17, 31, 32, 33, 47, 64, 100})
            for (const bool in_place : {false, true}) {
                // One spare pixel on each side of the row: the work starts at index 1 and ends at
                // index count, and a write to the first or last element is caught. With count 0
                // nothing but the spare pixels exists and both must stay.
                std::vector<std::uint32_t> scene(static_cast<std::size_t>(count) + 2), light(scene.size()), row(scene.size());
                for (std::size_t i = 0; i < scene.size(); ++i) {
                    scene[i] = next();
                    light[i] = next();
                    row[i] = next();
                }
                // Whole black, white and mid tones among the noise, where rounding turns.
                for (std::size_t i = 1; i + 1 < scene.size(); i += 5)
                    light[i] = i % 3 == 0 ? 0xFFFFFFFFu : i % 3 == 1 ? 0x00000000u : 0x80808080u;
                // In place, the output starts as the scene and is its own input. Otherwise it
                // starts as unrelated noise, so a result that leaned on the old content of the
                // output would fail.
                std::vector<std::uint32_t> out = in_place ? scene : row;
                // Taken after the output vector is made, because in place it points into that
                // vector's own storage.
                const auto* from = reinterpret_cast<const std::uint8_t*>((in_place ? out : scene).data() + 1);
                ASSERT_TRUE(platform::shading::multiply_row(reinterpret_cast<std::uint8_t*>(out.data() + 1), from, light.data() + 1,
                                                            count, format));
                const bool opaque = format.alpha_mask == 0;
                for (std::size_t i = 0; i < out.size(); ++i) {
                    const bool inside = i >= 1 && i <= static_cast<std::size_t>(count);
                    // The expected pixel comes from the untouched scene, not from the output,
                    // which in place has already been overwritten. Without an alpha channel the
                    // scene's top byte is noise: it is forced to opaque before the blend and
                    // cleared afterwards.
                    const std::uint32_t expected =
                        !inside ? (in_place ? scene : row)[i]
                                : platform::blend_argb(platform::BlendFactor::zero, platform::BlendFactor::src_color, light[i],
                                                       scene[i] | (opaque ? 0xFF000000u : 0u)) &
                                      (opaque ? 0x00FFFFFFu : 0xFFFFFFFFu);
                    ASSERT_EQ(out[i], expected) << (opaque ? "xrgb" : "argb") << " count " << count
                                                << (in_place ? " in place" : "") << " pixel " << i;
                }
            }
}

// A span of colours blended into a row of the target gives each pixel the device's blend, for each
// blend a frame is drawn with, rows of every length around the vector steps and the runs the usual
// blend copies or skips whole (wholly opaque or wholly clear colours), with and without an alpha
// channel.
TEST(SoftwareLayer, ABlendedSpanIsTheBlendPixelByPixel)
{
    using platform::BlendFactor;
    std::uint32_t noise = 91;
    const auto next = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return noise;
    };
    const std::pair<BlendFactor, BlendFactor> blends[] = {{BlendFactor::src_alpha, BlendFactor::inv_src_alpha},
                                                          {BlendFactor::zero, BlendFactor::src_color},
                                                          {BlendFactor::src_alpha, BlendFactor::one}};
    for (const auto& [source, dest] : blends)
        for (const platform::PixelFormat& format : {platform::PixelFormat::argb8888(), platform::PixelFormat::xrgb8888()})
            for (const int count : {1, 7, 8, 9, 16, 17, 24, 40, 100, 640}) {
                // The row has a spare pixel before and after the span, so colour i belongs to row
                // pixel i + 1.
                std::vector<std::uint32_t> colours(static_cast<std::size_t>(count)), row(colours.size() + 2);
                for (auto& pixel : row)
                    pixel = next();
                for (std::size_t i = 0; i < colours.size(); ++i) {
                    // Runs of sixteen: noise, then wholly opaque, then wholly clear, then mixed edges.
                    const std::uint32_t colour = next();
                    // The pattern repeats every 64 pixels: 0 to 15 noise, 16 to 31 opaque, 32 to
                    // 47 clear, 48 to 63 clear and opaque in turn. The short counts see noise
                    // alone; 40 ends inside the clear run, and 100 and 640 go through the full
                    // pattern.
                    switch (i / 16 % 4) {
                    case 1: colours[i] = colour | 0xFF000000u; break;
                    case 2: colours[i] = colour & 0x00FFFFFFu; break;
                    case 3: colours[i] = i % 2 ? colour | 0xFF000000u : colour & 0x00FFFFFFu; break;
                    default: colours[i] = colour;
                    }
                }
                const bool opaque = format.alpha_mask == 0;
                std::vector<std::uint32_t> out = row;
                // The writer starts at the first pixel after the spare one. Its last two values
                // are the bits set when a target pixel is read and the bits kept when it is
                // written, matching the expected value below.
                const platform::shading::RowWriter writer{reinterpret_cast<std::uint8_t*>(out.data() + 1), format, true,
                                                          opaque ? 0xFF000000u : 0u, opaque ? 0x00FFFFFFu : 0xFFFFFFFFu};
                // span_writer() picks a function for the blend; that function then does the whole
                // span in one call.
                platform::shading::span_writer(true, source, dest)(writer, colours.data(), count);
                for (std::size_t i = 0; i < out.size(); ++i) {
                    const bool inside = i >= 1 && i <= colours.size();
                    const std::uint32_t expected =
                        !inside ? row[i]
                                : platform::blend_argb(source, dest, colours[i - 1], row[i] | (opaque ? 0xFF000000u : 0u)) &
                                      (opaque ? 0x00FFFFFFu : 0xFFFFFFFFu);
                    ASSERT_EQ(out[i], expected) << static_cast<int>(source) << "/" << static_cast<int>(dest)
                                                << (opaque ? " xrgb" : " argb") << " count " << count << " pixel " << i;
                }
            }
}

// One colour written over a span (a filled rectangle) gives each pixel what the span writer gives
// it: clear, opaque and part-clear colours, spans around the vector steps, every blend a frame is
// drawn with and none, on targets with and without alpha and on one of another layout.
TEST(SoftwareLayer, ASolidSpanIsTheSpanWritersPixels)
{
    using platform::BlendFactor;
    std::uint32_t noise = 17;
    const auto next = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return noise;
    };
    struct Blend {
        bool enabled;
        BlendFactor source, dest;
    };
    const Blend blends[] = {{true, BlendFactor::src_alpha, BlendFactor::inv_src_alpha},
                            {true, BlendFactor::zero, BlendFactor::src_color},
                            {true, BlendFactor::src_alpha, BlendFactor::one},
                            {false, BlendFactor::one, BlendFactor::zero}};
    // The last entry has blending off, so there the colour replaces the pixel whatever its alpha
    // is.
    for (const Blend& blend : blends)
        for (const platform::PixelFormat& format :
             {platform::PixelFormat::argb8888(), platform::PixelFormat::xrgb8888(), platform::PixelFormat::rgb565()})
            for (const std::uint32_t alpha : {0x00u, 0x01u, 0x80u, 0xFEu, 0xFFu})
                for (const int count : {1, 3, 7, 8, 9, 16, 23, 200, 300}) {
                    // Alphas 0x01 and 0xFE lie right beside clear and opaque: a shortcut meant for
                    // 0x00 or 0xFF that also took them would give other pixels.
                    const std::uint32_t colour = alpha << 24 | (next() & 0x00FFFFFFu);
                    // Only the 32-bit layouts are marked plain; rgb565 has to go through the
                    // general conversion.
                    const bool plain = format.bits_per_pixel == 32;
                    const int bytes = format.bytes_per_pixel();
                    // Counted in bytes, since an rgb565 pixel takes two and the others four; the
                    // two extra pixels are the spare ones at the ends.
                    std::vector<std::uint8_t> row(static_cast<std::size_t>(count + 2) * static_cast<std::size_t>(bytes));
                    for (auto& byte : row)
                        byte = static_cast<std::uint8_t>(next() >> 24);
                    // Both writers must start from the same background, so the copy is taken
                    // before either has run.
                    std::vector<std::uint8_t> expected = row;
                    const std::vector<std::uint32_t> colours(static_cast<std::size_t>(count), colour);
                    const bool opaque = format.alpha_mask == 0;
                    const auto writer = [&](std::vector<std::uint8_t>& r) {
                        return platform::shading::RowWriter{r.data() + bytes, format, plain, opaque ? 0xFF000000u : 0u,
                                                            opaque ? 0x00FFFFFFu : 0xFFFFFFFFu};
                    };
                    // The reference: the same colour repeated count times goes through the span
                    // writer, which the test before this one holds to blend_argb() on 32-bit
                    // targets.
                    platform::shading::span_writer(blend.enabled, blend.source, blend.dest)(writer(expected), colours.data(), count);
                    platform::shading::solid_writer(blend.enabled, blend.source, blend.dest)(writer(row), colour, count);
                    // Whole rows are compared, spare pixels included, so a solid span that is one
                    // pixel too long fails too.
                    ASSERT_EQ(row, expected) << static_cast<int>(blend.source) << "/" << static_cast<int>(blend.dest)
                                             << (blend.enabled ? "" : " copied") << ", " << format.bits_per_pixel
                                             << " bits, alpha " << alpha << ", count " << count;
                }
}
