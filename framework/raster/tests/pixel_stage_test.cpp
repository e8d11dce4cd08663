/*
 * Checks single pixels against worked-out colours, then whole spans against the same pixels drawn
 * one by one. The value tests send one pixel through Shade or ShadeFiltered, which build a tiny
 * texture and a PixelStage and return the pixel it leaves. The span tests draw the same random
 * triangles through ScanConvert twice, with the real stage and with StageOneByOne, and compare the
 * two canvases after each triangle. Expected colours pin the exact rounding, so a channel that is
 * off by one fails.
 */
#include "framework/raster/generated_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace Tulo::raster_detail;
using Tulo::RASTER_BLENDED;
using Tulo::RASTER_FILTERED;
using Tulo::RASTER_TEXTURED;
using Tulo::RASTER_TINTED;
using Tulo::RASTER_VERTEX_COLORS;

constexpr unsigned T = RASTER_TEXTURED, B = RASTER_BLENDED, V = RASTER_VERTEX_COLORS, C = RASTER_TINTED,
                   F = RASTER_FILTERED;

// One pixel shaded by the stage of rasteriser <Dest, Bits>: a single texel sampled at its top-left
// corner (nearest) or centre (filtered), the given global colour and vertex colour.
struct Sample {
    // Rows name only the fields they change: {0x08FFFFFF} sets the texel and leaves the rest
    // opaque white. An empty {} for the colour gives RasterColor's own defaults instead; the rows
    // that use it have no C bit.
    std::uint32_t texel = 0xFFFFFFFFu;
    Tulo::RasterColor color{255, 255, 255, 255};
    std::int32_t a = 255 << 16, r = 255 << 16, g = 255 << 16, b = 255 << 16;
};

// The corner has to be prepared before shading, because the vertex channels are read from the
// prepared corner and not from the sample.
template <class Dest, unsigned Bits>
std::uint32_t Shade(std::uint32_t dest, const Sample& s)
{
    const Tulo::RasterTexture texture{&s.texel, 16, 0, 0, 1, 1, 1};
    const PixelStage<Dest, Bits> stage(&texture, &s.color);
    Corner corner{{0, 0, s.a, s.r, s.g, s.b, 0, 0}};
    stage.PrepareCorner(corner);
    const std::int32_t centre = (Bits & F) ? 0x8000 : 0;
    std::int32_t at[6];
    int n = 0;
    // Attributes are packed without gaps as a, r, g, b, u, v. With T alone, u and v are at[0] and
    // at[1]; with T | V they come after the four channels and fill the array of six.
    if constexpr ((Bits & V) != 0)
        for (int k = 0; k < 4; ++k)
            at[n++] = corner.f[2 + k];
    at[n++] = centre;
    at[n++] = centre;
    typename Dest::Pixel pixel = static_cast<typename Dest::Pixel>(dest);
    // An untextured stage reads the prepared corner directly: f holds x and y first, then a, r, g,
    // b from index 2.
    const std::int32_t* attributes = (Bits & T) ? at : corner.f + 2;
    stage.Shade(&pixel, attributes);
    return pixel;
}

// Products drop their fraction: 255 * 255 / 256 gives 254, so a full tint turns white into 0xFE,
// and a tint of 128 on 0x80 gives 0x40. For the same reason a vertex alpha of 0 still costs an
// opaque destination a step: 255 becomes 254 and 100 becomes 99.
TEST(PixelStage8888, CoverageFactorsAndWriteDecision)
{
    // In the folded row the global alpha of 128 must count once: black over white then leaves
    // 0x80, where counting it twice would leave about 0xC0.
    const struct {
        const char* name;
        std::uint32_t (*shade)(std::uint32_t, const Sample&);
        Sample sample;
        std::uint32_t dest, expect;
    } cases[] = {
        {"alpha 8 is skipped", Shade<Argb8888Pixels, T | B>, {0x08FFFFFF}, 0xFF102030, 0xFF102030},
        {"alpha 9 blends", Shade<Argb8888Pixels, T | B>, {0x09FFFFFF}, 0xFF000000, 0xFF080808},
        {"without blending the texel alpha is ignored", Shade<Argb8888Pixels, T>, {0x00123456}, 0xFFFFFFFF, 0xFF123456},
        {"outside the texture is opaque black", Shade<Argb8888Pixels, T>, {0}, 0xFFFFFFFF, 0xFF000000},
        {"global alpha 241 writes opaquely", Shade<Argb8888Pixels, T | C>, {0xFFFFFFFF, {241, 255, 255, 255}}, 0xFF000000, 0xFFFEFEFE},
        {"global alpha 240 blends", Shade<Argb8888Pixels, T | C>, {0xFFFFFFFF, {240, 255, 255, 255}}, 0xFF000000, 0xFFEDEDED},
        {"tint scales each channel", Shade<Argb8888Pixels, T | C>, {0xFF808080, {255, 255, 128, 0}}, 0, 0xFF7F4000},
        {"vertex colours scale", Shade<Argb8888Pixels, T | V>, {0xFFFFFFFF, {}, 255 << 16, 128 << 16, 0, 255 << 16}, 0, 0xFF7F00FE},
        {"folded alpha 128 halves, not quarters", Shade<Argb8888Pixels, T | V | C>,
         {0xFF000000, {128, 255, 255, 255}}, 0xFFFFFFFF, 0xFF808080},
        {"vertex alpha 0 over transparent", Shade<Argb8888Pixels, T | V>, {0xFFFFFFFF, {}, 0}, 0, 0},
        {"vertex alpha 0 over opaque", Shade<Argb8888Pixels, T | V>, {0xFFFFFFFF, {}, 0}, 0xFFFF6400, 0xFEFE6300},
        {"filtered opaque centre", Shade<Argb8888Pixels, T | F>, {0xFFFFFFFF}, 0, 0xFFFDFDFD},
        {"filtered and blended opaque centre", Shade<Argb8888Pixels, T | B | F>, {0xFFFFFFFF}, 0, 0xFFFDFDFD},
        {"filtered, tinted: colour premultiplied again", Shade<Argb8888Pixels, T | B | C | F>,
         {0xFFFFFFFF, {128, 255, 255, 255}}, 0xFF000000, 0xFF7E7E7E},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shading again for the message changes nothing, as Shade works on its own copy of the
        // destination.
        EXPECT_EQ(c.shade(c.dest, c.sample), c.expect) << std::hex << c.shade(c.dest, c.sample);
    }
}

// One texel blended over one destination pixel by the textured, blended stage of a format.
struct BlendCase {
    const char* name;
    std::uint32_t texel, dest, expect;
};

template <class Pixels>
void ExpectBlends(std::initializer_list<BlendCase> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t got = Shade<Pixels, T | B>(c.dest, {c.texel});
        EXPECT_EQ(got, c.expect) << std::hex << got;
    }
}

// Colour is stored unmultiplied: half white over a clear pixel gives 0xFE at coverage 0x7F. Two
// half-covered layers reach about three quarters, 0xBF, of which the upper red holds two thirds,
// 0xA9, and the lower blue one third, 0x54. Black at alpha 239 over white leaves 255 * (256 - 239)
// / 256 = 16, or 0x10.
TEST(PixelStage8888, OverBlendBuildsCoverage)
{
    ExpectBlends<Argb8888Pixels>({
        {"half black over opaque white", 0x80000000, 0xFFFFFFFF, 0xFF7F7F7F},
        {"half white over transparent", 0x80FFFFFF, 0x00000000, 0x7FFEFEFE},
        {"A 240 writes opaquely without reading", 0xF0102030, 0x00FFFFFF, 0xFF102030},
        {"A 239 blends", 0xEF000000, 0xFFFFFFFF, 0xFF101010},
        {"over half-covered", 0x80FF0000, 0x800000FF, 0xBFA90054},
    });
}

TEST(PixelStage, UntexturedVertexColourThresholds)
{
    const struct {
        const char* name;
        std::int32_t a;
        std::uint32_t dest;
        // White over white differs by one between the formats: 239 is joined by 255 * 16 / 256 =
        // 15 in ARGB8888 but by 255 * 15 / 256 = 14 in RGB888.
        std::uint32_t argb8888, rgb888;
    } cases[] = {
        {"alpha exactly 240 blends (white over black)", 240 << 16, 0xFF000000, 0xFFEFEFEF, 0xFFEFEFEF},
        {"alpha exactly 240 blends (white over white)", 240 << 16, 0xFFFFFFFF, 0xFFFEFEFE, 0xFFFDFDFD},
        {"alpha 240.5 writes opaquely", (240 << 16) + 0x8000, 0x00000000, 0xFFFFFFFF, 0xFFFFFFFF},
        {"alpha exactly 8 leaves the pixel", 8 << 16, 0x12345678, 0x12345678, 0x12345678},
        {"alpha 8.5 blends with 8", (8 << 16) + 0x8000, 0xFF000000, 0xFF070707, 0xFF070707},
        {"alpha a hair below zero leaves the pixel", -3, 0x12345678, 0x12345678, 0x12345678},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        s.a = c.a;
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((Shade<Argb8888Pixels, V>(c.dest, s)), c.argb8888) << std::hex << Shade<Argb8888Pixels, V>(c.dest, s);
        EXPECT_EQ((Shade<Rgb888Pixels, V>(c.dest, s)), c.rgb888) << std::hex << Shade<Rgb888Pixels, V>(c.dest, s);
    }
}

// The destination is weighted with 255 - A: white at 0x80 over white is 127 + 126 = 253, or 0xFD.
// A written pixel gets 0xFF in its top byte, while a skipped one keeps all four bytes.
TEST(PixelStage888, BlendTreatsTheDestinationAsOpaque)
{
    ExpectBlends<Rgb888Pixels>({
        {"half white over white", 0x80FFFFFF, 0xFFFFFFFF, 0xFFFDFDFD},
        {"half black over white", 0x80000000, 0xFFFFFFFF, 0xFF7E7E7E},
        {"A 9 white over black", 0x09FFFFFF, 0xFF000000, 0xFF080808},
        {"A 8 is skipped", 0x08FFFFFF, 0x00000000, 0x00000000},
        {"A 239 white over black", 0xEFFFFFFF, 0xFF000000, 0xFFEEEEEE},
        {"A 239 white over white", 0xEFFFFFFF, 0xFFFFFFFF, 0xFFFDFDFD},
        {"A 240 opaque", 0xF0FFFFFF, 0xFF000000, 0xFFFFFFFF},
        {"top byte of the destination is not read", 0x80FFFFFF, 0x00FFFFFF, 0xFFFDFDFD},
    });
    // The filtered rasteriser without factors writes the premultiplied colour opaquely.
    EXPECT_EQ((Shade<Rgb888Pixels, T | F>(0, {0xFFFFFFFF})), 0xFFFDFDFDu);
}

// The destination weight is coarser here: half red over white keeps 15/32 of the white, so red is
// 15 + 14 = 29, green 29 and blue 14, packed as 0xEBAE. A global alpha has no lower cut-off, so 8
// still changes the pixel. A vertex alpha of -1 writes opaquely, where the 32-bit stages leave the
// pixel alone. In the last row 128 scales red twice, from 31 to 7.
TEST(PixelStage16, ShadesAndBlends565And555)
{
    const struct {
        const char* name;
        std::uint32_t (*shade)(std::uint32_t, const Sample&);
        Sample sample;
        std::uint32_t dest, expect;
    } cases[] = {
        {"half red over black", Shade<Rgb565Pixels, T | B>, {0x80FF0000}, 0x0000, 0x7800},
        {"half red over white", Shade<Rgb565Pixels, T | B>, {0x80FF0000}, 0xFFFF, 0xEBAE},
        {"alpha 8 is skipped", Shade<Rgb565Pixels, T | B>, {0x08FFFFFF}, 0x1234, 0x1234},
        {"alpha 9 blends", Shade<Rgb565Pixels, T | B>, {0x09FFFFFF}, 0x1234, 0x1233},
        {"global alpha 240 blends", Shade<Rgb565Pixels, T | C>, {0xFF00FF00, {240, 255, 255, 255}}, 0, 0x0760},
        {"global alpha 241 writes", Shade<Rgb565Pixels, T | C>, {0xFF00FF00, {241, 255, 255, 255}}, 0, 0x07E0},
        {"global alpha 8 still blends", Shade<Rgb565Pixels, T | C>, {0xFFFFFFFF, {8, 255, 255, 255}}, 0x1234, 0x0A33},
        {"transparent texel written at full strength", Shade<Rgb565Pixels, T>, {0x00FFFFFF}, 0x1234, 0xFFFF},
        {"outside the texture", Shade<Rgb565Pixels, T>, {0}, 0x1234, 0x0000},
        {"filtered red corner", Shade<Rgb565Pixels, T | B | F>, {0xFFFF0000}, 0, 0xF800},
        {"555 keeps bit 15 clear", Shade<Rgb555Pixels, T>, {0xFFFFFFFF}, 0xFFFF, 0x7FFF},
        {"555 blend", Shade<Rgb555Pixels, T | B>, {0x80FFFFFF}, 0xFFFF, 0x77BD},
        {"untextured opaque", Shade<Rgb565Pixels, V>, {0, {}, 255 << 16, 255 << 16, 0, 255 << 16}, 0, 0xF81F},
        {"untextured alpha below zero reads as large", Shade<Rgb565Pixels, V>, {0, {}, -1, 255 << 16, 0, 0}, 0, 0xF800},
        {"tint with vertex colours acts twice", Shade<Rgb565Pixels, T | V | C>, {0xFFFFFFFF, {255, 128, 255, 255}}, 0,
         0x3FFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t got = c.shade(c.dest, c.sample);
        EXPECT_EQ(got, c.expect) << std::hex << got;
    }
}

}  // namespace

namespace {

// The filtered 16-bit rasterisers at one sample point of a small texture.
template <class Dest, unsigned Bits>
std::uint32_t ShadeFiltered(const std::vector<std::uint32_t>& texels, int width, std::int32_t u, std::int32_t v,
                            std::uint32_t dest)
{
    const int height = static_cast<int>(texels.size()) / width;
    // Shift and masks stay at their one-texel values whatever the width; width, texel count and
    // height carry the real size.
    const Tulo::RasterTexture texture{texels.data(), 16, 0, 0, width, width * height, height};
    const Tulo::RasterColor color{};
    const PixelStage<Dest, Bits> stage(&texture, &color);
    const std::int32_t at[2] = {u, v};
    typename Dest::Pixel pixel = static_cast<typename Dest::Pixel>(dest);
    stage.Shade(&pixel, at);
    return pixel;
}

// Texel centres lie at half positions, so u = 0x10000 is the border of columns 0 and 1 and weighs
// both equally: red and blue give 15 each, 0x780F. The rows of each texture are alike, so v does
// not change the mix. Half-covered white over white stops at 15 + 15 = 30 of 31, as both halves
// drop their fraction.
TEST(PixelStage16, BilinearSamples)
{
    const std::vector<std::uint32_t> red_blue = {0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF};
    const std::vector<std::uint32_t> white_clear = {0xFFFFFFFF, 0, 0xFFFFFFFF, 0};
    const std::vector<std::uint32_t> red = {0xFFFF0000};
    const struct {
        const char* name;
        const std::vector<std::uint32_t>* texels;
        int width;
        std::int32_t u, v;
        std::uint32_t dest, expect;
    } cases[] = {
        {"red and blue meet", &red_blue, 2, 0x10000, 0x10000, 0x0000, 0x780F},
        {"half transparent over black", &white_clear, 2, 0x10000, 0x10000, 0x0000, 0x7BEF},
        {"half transparent over white", &white_clear, 2, 0x10000, 0x10000, 0xFFFF, 0xF7DE},
        {"lone red texel", &red, 1, 0x8000, 0x8000, 0x1234, 0xF800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t got = ShadeFiltered<Rgb565Pixels, T | B | F>(*c.texels, c.width, c.u, c.v, c.dest);
        EXPECT_EQ(got, c.expect) << std::hex << got;
    }
    EXPECT_EQ((ShadeFiltered<Rgb555Pixels, T | B | F>(red_blue, 2, 0x10000, 0x10000, 0xFFFF) & 0x8000u), 0u);
}

// Whole spans (eight pixels a step where the processor has it) must come out as the same
// rasteriser shading its pixels one by one, for every textured 32-bit variant.

// The rasteriser's stage without its span path: each pixel through Shade.
template <class Stage>
struct StageOneByOne {
    using Pixel = typename Stage::Pixel;
    // Forwarded unchanged, so that the walk steps the same attributes in both runs and only the
    // way pixels are reached differs.
    static constexpr int kFirst = Stage::kFirst;
    static constexpr int kCount = Stage::kCount;
    Stage stage;
    void PrepareCorner(Corner& corner) const { stage.PrepareCorner(corner); }
    void Shade(Pixel* p, const std::int32_t* at) const { stage.Shade(p, at); }
};

constexpr int kSpanCanvasWidth = 70, kSpanCanvasHeight = 40, kSpanTextureWidth = 13, kSpanTextureHeight = 11;

// Texel alphas from every class the stage tells apart: clear, faint, translucent, near opaque.
std::uint32_t RandomSpanTexel(std::mt19937& random)
{
    static constexpr std::uint32_t kAlphas[] = {0, 3, 8, 9, 100, 239, 240, 250, 255};
    // About a third of the texels take a value at or near a limit, such as 8 and 9 or 239 and 240,
    // which a uniform draw would rarely hit.
    const std::uint32_t alpha = random() % 3 == 0 ? kAlphas[random() % std::size(kAlphas)] : random() % 256;
    return alpha << 24 | (random() & 0xFFFFFFu);
}

// V is the template parameter here and hides the flag of that name. Random numbers are drawn in a
// fixed order, since braced initialisers run left to right, so a seed reproduces its failure.
template <class Dest, unsigned V>
void ExpectSpansMatchPixels(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> texels(kSpanTextureWidth * kSpanTextureHeight);
    for (auto& t : texels)
        t = RandomSpanTexel(random);
    const Tulo::RasterTexture texture{texels.data(), 16, 0, 0, kSpanTextureWidth, kSpanTextureWidth * kSpanTextureHeight, kSpanTextureHeight};
    std::vector<std::uint32_t> spans(kSpanCanvasWidth * kSpanCanvasHeight);
    // Odd seeds draw onto an opaque destination, even ones onto translucent and clear pixels too.
    for (auto& p : spans)
        p = RandomSpanTexel(random) | (seed % 2 ? 0xFF000000u : 0u);
    std::vector<std::uint32_t> pixels = spans;

    // Gives a 16.16 position from 0 to just under the given count. For u, 19 less 3 means -3 to
    // just under 16 on a texture 13 texels wide.
    const auto coordinate = [&](int pixels_across) {
        return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(pixels_across * 65536));
    };
    // Channels a little outside 0..255 too, as stepping near an edge gives them.
    const auto channel = [&] { return static_cast<std::int32_t>(random() % (262 << 16)) - (3 << 16); };
    // The canvases are not cleared in between, so later triangles blend over earlier ones. The
    // check after each triangle therefore stops at the first difference, which would otherwise
    // carry into the next comparisons.
    for (int n = 0; n < 40; ++n) {
        const Tulo::RasterColor color{static_cast<std::int32_t>(random() % 256), static_cast<std::int32_t>(random() % 256),
                                      static_cast<std::int32_t>(random() % 256), static_cast<std::int32_t>(random() % 256)};
        Tulo::RasterVertex triangle[3];
        for (auto& v : triangle) {
            // Texture coordinates reach outside the texture on every side.
            v = {coordinate(kSpanCanvasWidth), coordinate(kSpanCanvasHeight), channel(), channel(), channel(), channel(),
                 coordinate(kSpanTextureWidth + 6) - 3 * 65536, coordinate(kSpanTextureHeight + 6) - 3 * 65536};
        }
        // Every other triangle has one colour at all its corners.
        for (int k = 1; k < 3 && n % 2; ++k) {
            triangle[k].a = triangle[0].a;
            triangle[k].r = triangle[0].r;
            triangle[k].g = triangle[0].g;
            triangle[k].b = triangle[0].b;
        }
        const PixelStage<Dest, V> stage(&texture, &color);
        ScanConvert(triangle, reinterpret_cast<std::uint8_t*>(spans.data()), kSpanCanvasWidth * 4, stage);
        ScanConvert(triangle, reinterpret_cast<std::uint8_t*>(pixels.data()), kSpanCanvasWidth * 4,
                    StageOneByOne<PixelStage<Dest, V>>{stage});
        ASSERT_EQ(spans, pixels) << "variant " << V << ", triangle " << n << ", seed " << seed;
    }
}

template <class Dest, unsigned... Variants>
void ExpectEveryVariant(std::integer_sequence<unsigned, Variants...>)
{
    // Odd and even seeds alternate, giving three opaque and three translucent destinations. A
    // failed assertion ends one ExpectSpansMatchPixels call; the other variants still run.
    for (std::uint32_t seed = 1; seed <= 6; ++seed)
        (ExpectSpansMatchPixels<Dest, Tulo::RASTER_TEXTURED | Variants>(seed), ...);
}

TEST(TexturedSpan, Argb8888SpansMatchPixelByPixel)
{
    ExpectEveryVariant<Argb8888Pixels>(std::make_integer_sequence<unsigned, 16>{});
}

TEST(TexturedSpan, Rgb888SpansMatchPixelByPixel)
{
    ExpectEveryVariant<Rgb888Pixels>(std::make_integer_sequence<unsigned, 16>{});
}

}  // namespace
