// The whole software triangle path: front end, table and generated rasterisers, pixel for pixel.

#include "framework/raster/rasterize_triangle_strip.h"
#include "framework/raster/rasterizer_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Tulo::TriVertex;

// Keeps a format together with its pixel size, because Canvas needs the size for its pitch, its
// offsets and the width of its reads.
struct Target {
    int format;
    int bytes;  // per pixel
};

constexpr Target kArgb8888{Tulo::kRasterFormatArgb8888, 4};
constexpr Target kRgb888{Tulo::kRasterFormatRgb888, 4};
constexpr Target kRgb565{Tulo::kRasterFormatRgb565, 2};
constexpr Target kRgb555{Tulo::kRasterFormatRgb555, 2};

// An 8 x 8 destination with a one-pixel guard of its own around it, so that a write outside the
// view shows.
class Canvas {
public:
    // Pitch() counts bytes but the vector holds 32-bit words, so ten rows fit with room to spare.
    // The fill is a whole word: on a 16-bit target two neighbouring pixels take half of it each,
    // and the tests here use 0 for those targets.
    Canvas(Target target, std::uint32_t fill) : m_target(target), m_storage(static_cast<std::size_t>(10 * Pitch()), fill) {}

    // The view points into m_storage, so it must not be used after the canvas is gone. Its first
    // pixel lies one row and one pixel in: byte 44 + 4 = 48 for a 4-byte target.
    Tulo::PixelBufferView View()
    {
        auto* first = reinterpret_cast<std::uint8_t*>(m_storage.data()) + Pitch() + m_target.bytes;
        return {first, Pitch(), 8, 8, m_target.format};
    }
    // Takes coordinates from -1 to 8, so the guard pixels can be read as well as the view's own.
    std::uint32_t at(int x, int y) const
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_storage.data()) + (y + 1) * Pitch() +
                            (x + 1) * m_target.bytes;
        if (m_target.bytes == 2) {
            // memcpy reads the pixel without breaking the aliasing rules for storage made of
            // 32-bit words; the 16-bit value is then widened with zeros.
            std::uint16_t v;
            std::memcpy(&v, bytes, 2);
            return v;
        }
        std::uint32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }

private:
    // 44 bytes for 4-byte pixels and 24 for 2-byte ones. As the pitch differs from the width in
    // pixels, code that stepped rows by width would land in the wrong place and fail the
    // comparisons.
    int Pitch() const { return 10 * m_target.bytes + 4; }  // rows padded beyond the pixels
    // Must stay declared before m_storage: members are initialised in declaration order, and the
    // size of m_storage comes from Pitch(), which reads m_target.
    Target m_target;
    std::vector<std::uint32_t> m_storage;
};

// The corners of a quad in the order a matrix blit passes them: top-left, top-right,
// bottom-left, bottom-right.
std::vector<TriVertex> Quad(float x0, float y0, float x1, float y1, std::uint32_t color = 0)
{
    // As a strip these are the triangles 0-1-2 and 1-2-3, which share the diagonal from top-right
    // to bottom-left. The texture coordinates span 0 to 1, the whole texture whatever its size.
    return {{x0, y0, 0, 0, color}, {x1, y0, 1, 0, color}, {x0, y1, 0, 1, color}, {x1, y1, 1, 1, color}};
}

class SoftwareTriangles : public testing::Test {
protected:
    // Runs before each test of the fixture, so a test can also be run alone, without relying on an
    // earlier one for the table.
    void SetUp() override { Tulo::InitRasterizerTable(); }
};

TEST_F(SoftwareTriangles, QuadCopiesTheTextureExactly)
{
    std::vector<std::uint32_t> texels(16);
    // Grey texels of i * 15 per channel. The largest is 15 * 15 = 225, so no channel carries into
    // the next and all sixteen differ.
    for (std::uint32_t i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | (i * 0x0F0F0Fu);
    const Tulo::TextureView texture{texels.data(), 4, 4, false, false};
    const struct {
        const char* name;
        Target target;
        std::uint32_t fill;
        // The expected destination pixel for a texel; the 16-bit formats drop the low bits without
        // rounding. Texel 7 is 0xFF696969: 565 keeps 13, 26 and 13, giving 0x6B4D, and 555 keeps
        // 13 three times, giving 0x35AD.
        std::uint32_t (*pixel)(std::uint32_t texel);
    } cases[] = {
        {"ARGB8888", kArgb8888, 0x00000000, [](std::uint32_t t) { return t; }},
        {"RGB888", kRgb888, 0x00000000, [](std::uint32_t t) { return t; }},
        {"565", kRgb565, 0x0000,
         [](std::uint32_t t) { return ((t >> 8) & 0xF800u) | ((t >> 5) & 0x7E0u) | ((t >> 3) & 0x1Fu); }},
        {"555", kRgb555, 0x0000,
         [](std::uint32_t t) { return ((t >> 9) & 0x7C00u) | ((t >> 6) & 0x3E0u) | ((t >> 3) & 0x1Fu); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(c.target, c.fill);
        const auto strip = Quad(2, 3, 6, 7);
        const Tulo::Rect clip{0, 0, 8, 8};
        Tulo::RasterizeTriangleStrip(strip.data(), 4, &texture, &Tulo::Color::White, Tulo::DrawMode::normal, &clip, canvas.View(), false,
                                     false);
        for (int y = -1; y < 9; ++y)
            for (int x = -1; x < 9; ++x) {
                const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
                // The quad is 4 x 4 pixels for 4 x 4 texels, so pixel (4, 4) must show texel 1 * 4
                // + 2 = 6. Everything else, guard included, keeps the fill.
                const std::uint32_t expect = inside ? c.pixel(texels[(y - 3) * 4 + (x - 2)]) : c.fill;
                ASSERT_EQ(canvas.at(x, y), expect) << x << ',' << y;
            }
    }
}

TEST_F(SoftwareTriangles, ClipLeavesItsLastColumnAndRow)
{
    const struct {
        Tulo::Rect clip;
        // x1 and y1 are exclusive. For the clip {3, 2, 3, 4} they are 3 + 3 - 1 = 5 and 2 + 4 - 1
        // = 5, so columns 3 and 4 and rows 2 to 4 are drawn.
        int x0, y0, x1, y1;  // the drawn pixels
    } cases[] = {
        {{0, 0, 8, 8}, 1, 1, 7, 7},
        {{3, 2, 3, 4}, 3, 2, 5, 5},
        {{-5, -5, 100, 100}, 1, 1, 7, 7},  // narrowed to the destination's own edges first
        {{4, 4, 1, 3}, 0, 0, 0, 0},       // one pixel wide: nothing
        {{4, 4, 0, 3}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip.x << ',' << c.clip.y << ',' << c.clip.width << ',' << c.clip.height);
        Canvas canvas(kArgb8888, 0);
        // The quad reaches far past the right and bottom of the destination, so on those sides the
        // limit tested is the clip's and not the quad's own edge.
        const auto strip = Quad(1, 1, 20, 20, 0xFFFF0000u);
        Tulo::RasterizeTriangleStrip(strip.data(), 4, nullptr, &Tulo::Color::White, Tulo::DrawMode::normal, &c.clip, canvas.View(), false,
                                     true);
        for (int y = -1; y < 9; ++y)
            for (int x = -1; x < 9; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                ASSERT_EQ(canvas.at(x, y), inside ? 0xFFFF0000u : 0u) << x << ',' << y;
            }
    }
}

TEST_F(SoftwareTriangles, SharedEdgesAreDrawnOnce)
{
    // Half-transparent white over opaque black: a pixel blended twice would come out lighter.
    const struct {
        const char* name;
        std::vector<TriVertex> strip;
        Tulo::Rect clip;
    } cases[] = {
        {"quad strip", Quad(0.3f, 0.6f, 7.4f, 6.9f, 0x80FFFFFFu), {0, 0, 8, 8}},
        {"skewed strip of five", {{0.2f, 0.1f, 0, 0, 0x80FFFFFFu}, {7.7f, 1.3f, 0, 0, 0x80FFFFFFu},
                                  {0.4f, 4.2f, 0, 0, 0x80FFFFFFu}, {7.1f, 5.6f, 0, 0, 0x80FFFFFFu},
                                  {1.9f, 7.9f, 0, 0, 0x80FFFFFFu}}, {0, 0, 8, 8}},
        {"fan of a clipped triangle", {{-9, 3.5f, 0, 0, 0x80FFFFFFu}, {12, -9, 0, 0, 0x80FFFFFFu},
                                       {11, 16, 0, 0, 0x80FFFFFFu}}, {1, 1, 6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both formats hold opaque black and the blended grey as the same 32-bit words, so one
        // expected value serves for both.
        for (const Target target : {kArgb8888, kRgb888}) {
            Canvas canvas(target, 0xFF000000u);
            Tulo::RasterizeTriangleStrip(c.strip.data(), static_cast<int>(c.strip.size()), nullptr, &Tulo::Color::White,
                                         Tulo::DrawMode::normal, &c.clip, canvas.View(), false, true);
            // Counts changed pixels so that a strip that draws nothing cannot pass. The last case
            // can reach only 5 x 5 = 25, because its 6 x 6 clip loses its last column and row.
            int drawn = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const std::uint32_t p = canvas.at(x, y);
                    if (p != 0xFF000000u) {
                        ++drawn;
                        // One blend gives 255 * 128 >> 8 = 127 = 0x7F. By the blend formulas in
                        // textured_span_avx2.h a second one would raise that to 127 + 63 = 190.
                        ASSERT_EQ(p, 0xFF7F7F7Fu) << x << ',' << y;
                    }
                }
            EXPECT_GT(drawn, 20);
        }
    }
}

TEST_F(SoftwareTriangles, OptionsChangeOnlyWhatTheyShould)
{
    // One texel per pixel, so that filtered samples fall on texel corners.
    const std::vector<std::uint32_t> white(64, 0xFFFFFFFFu);
    const std::vector<std::uint32_t> half(64, 0x80FFFFFFu);
    const Tulo::TextureView opaque{white.data(), 8, 8, false, false};
    const Tulo::TextureView translucent{half.data(), 8, 8, true, false};
    const struct {
        const char* name;
        const Tulo::TextureView* texture;
        Tulo::Color color;
        bool filtered;
        bool vertex_colors;
        std::uint32_t vertex_color;
        // Scaling by a full factor still loses one, as 255 * 255 >> 8 = 254: hence 0xFE for the
        // tinted and vertex-coloured textures, while the untextured blue stays 0xFF. The filtered
        // 0xFB is 255 * 252 >> 8, from four texel weights of 63.
        std::uint32_t expect;  // every pixel of the quad's inner rows over opaque black
    } cases[] = {
        {"texture", &opaque, Tulo::Color::White, false, false, 0, 0xFFFFFFFF},
        {"translucent texture", &translucent, Tulo::Color::White, false, false, 0, 0xFF7F7F7F},
        {"tinted red", &opaque, {255, 0, 0}, false, false, 0, 0xFFFE0000},
        {"vertex colours", &opaque, Tulo::Color::White, false, true, 0xFF00FF00u, 0xFF00FE00},
        {"untextured vertex colours", nullptr, Tulo::Color::White, false, true, 0xFF0000FFu, 0xFF0000FF},
        {"untextured, tinted vertex colours", nullptr, {255, 255, 255, 128}, false, true, 0xFFFFFFFFu, 0xFF7E7E7E},
        {"untextured without vertex colours draws nothing", nullptr, {255, 0, 0}, false, false, 0, 0xFF000000},
        {"filtered", &opaque, Tulo::Color::White, true, false, 0, 0xFFFBFBFB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(kArgb8888, 0xFF000000u);
        const auto strip = Quad(0, 0, 8, 8, c.vertex_color);
        const Tulo::Rect clip{0, 0, 8, 8};
        Tulo::RasterizeTriangleStrip(strip.data(), 4, c.texture, &c.color, Tulo::DrawMode::normal, &clip, canvas.View(), c.filtered,
                                     c.vertex_colors);
        // Only the inner pixels are compared: filtering fades the first row and column, and the
        // clip leaves column 7 and row 7 undrawn.
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
                ASSERT_EQ(canvas.at(x, y), c.expect) << std::hex << canvas.at(x, y) << std::dec << " at " << x << ',' << y;
    }
}

TEST_F(SoftwareTriangles, FilteringFadesTheTopAndFirstColumnEdges)
{
    const std::vector<std::uint32_t> white(16, 0xFFFFFFFFu);
    const Tulo::TextureView texture{white.data(), 4, 4, false, false};
    // A fully transparent start keeps the coverage visible in the alpha byte; over an opaque
    // background it would only show as a darker colour.
    Canvas canvas(kArgb8888, 0);
    const auto strip = Quad(2, 3, 6, 7);
    const Tulo::Rect clip{0, 0, 8, 8};
    Tulo::RasterizeTriangleStrip(strip.data(), 4, &texture, &Tulo::Color::White, Tulo::DrawMode::normal, &clip, canvas.View(), true, false);
    // Each sample falls on a texel corner, so each of the four texels weighs 63 and those outside
    // the texture add nothing. One texel inside gives alpha 63, stored as 62 = 0x3E; two give 126,
    // stored as 0x7D; three give 189, stored as 0xBC. From the third row on, index -1 of the row
    // is the previous row's last texel, so all four count.
    const std::uint32_t expect[4][4] = {
        {0x3EFBFBFB, 0x7DFDFDFD, 0x7DFDFDFD, 0x7DFDFDFD},  // above the first row's centres: transparent
        {0xBCFEFEFE, 0xFFFBFBFB, 0xFFFBFBFB, 0xFFFBFBFB},  // left of the first column: texel -1 is outside
        {0xFFFBFBFB, 0xFFFBFBFB, 0xFFFBFBFB, 0xFFFBFBFB},  // the previous row's last texel
        {0xFFFBFBFB, 0xFFFBFBFB, 0xFFFBFBFB, 0xFFFBFBFB},
    };
    // EXPECT lets the loop go on, so a failure shows the whole pattern of wrong pixels.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.at(x + 2, y + 3), expect[y][x]) << std::hex << canvas.at(x + 2, y + 3) << " at " << x << ',' << y;
}

}  // namespace
