#include "gui/view/area_exact_rasteriser.h"

#include "framework/image/memory_image.h"
#include "gui/testing/test_images.h"
#include "gui/view/footprint_integral.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovra::game::gui {
namespace {

using P = math::Point2<double>;

PixelTexel vertex(float x, float y, float u, float v)
{
    return {{x, y}, {u, v}};
}

std::uint32_t at(Tulo::MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetWidth() + x];
}

TEST(AreaExactRasteriser, PolygonAndCoverageAreas)
{
    const P square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const P triangle[] = {{0, 0}, {4, 0}, {0, 3}};
    const P line[] = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(polygon_area(square), 1.0);
    EXPECT_EQ(polygon_area(triangle), 6.0);
    EXPECT_EQ(polygon_area(line), 0.0);
    EXPECT_EQ(polygon_area(std::span<const P>(square, 2)), 0.0);

    const P big[] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    const P diagonal[] = {{0, 0}, {8, 0}, {0, 8}};
    const struct {
        double x, y;
        std::span<const P> polygon;
        double area;
    } cases[] = {
        {3, 4, big, 1.0},
        {2, 4, diagonal, 1.0},       // the square lies wholly inside
        {3, 4, diagonal, 0.5},       // the edge x + y = 8 halves it along its diagonal
        {3.5, 4, diagonal, 0.125},   // and cuts a corner of this one
        {8, 0, diagonal, 0.0},       // touching at a corner
        {0, -1, diagonal, 0.0},      // touching along an edge
        {0.25, 0.5, triangle, 1.0},
        {500, 500, triangle, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(coverage_area(c.x, c.y, c.polygon), c.area, 1e-12) << c.x << ',' << c.y;
}

TEST(AreaExactRasteriser, APixelInsideGetsTheAreaWeightedAverage)
{
    // Source columns 1 and 2 of row 1 have red 0 and 150; destination pixel (1, 1) sees source
    // x 1.5 to 3 of that row: half of the first, all of the second.
    std::vector<std::uint32_t> texels(6 * 4, 0xFF000000u);
    texels[1 * 6 + 2] = 0xFF960000u;
    texels[1 * 6 + 1] = 0x00000000u;  // transparent: it lowers the alpha by its share
    const auto source = kovra::testing::image_of(6, 4, texels);

    const auto one = kovra::testing::image_of(4, 4, {});
    draw_textured_triangle(*one, *source, {vertex(0, 0, 0, 0), vertex(8, 0, 2, 0), vertex(0, 8, 0, 2)});
    // red 150 * 1 / 1.5 = 100; alpha 255 * 1 / 1.5 = 170
    EXPECT_EQ(at(*one, 1, 1), 0xAA640000u);

    // The two halves of a square split along a diagonal through the pixel give the same value.
    const auto two = kovra::testing::image_of(4, 4, {});
    CoverageAccumulator sum(*two);
    sum.add_triangle(*source, {vertex(0, 0, 0, 0), vertex(4, 0, 1, 0), vertex(4, 4, 1, 1)});
    sum.add_triangle(*source, {vertex(0, 0, 0, 0), vertex(4, 4, 1, 1), vertex(0, 4, 0, 1)});
    sum.store(*two);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(*two, x, y), at(*one, x, y)) << x << ',' << y;
}

TEST(AreaExactRasteriser, BorderPixelsTakeTheirCoverage)
{
    // The drawn region ends in the middle of column 1; every footprint lies inside the source.
    const auto source = kovra::testing::image_of(4, 1, std::vector<std::uint32_t>(4, 0xFFC86432u));
    const auto half = kovra::testing::image_of(3, 2, {});
    CoverageAccumulator sum(*half);
    for (const PixelTexelTriangle& t :
         {PixelTexelTriangle{vertex(0, 0, 0, 0), vertex(1.5f, 0, 0.5f, 0), vertex(0, 2, 0, 1)},
          PixelTexelTriangle{vertex(1.5f, 0, 0.5f, 0), vertex(1.5f, 2, 0.5f, 1), vertex(0, 2, 0, 1)}})
        sum.add_triangle(*source, t);
    sum.store(*half);
    EXPECT_EQ(at(*half, 0, 0), 0xFFC86432u);
    EXPECT_EQ(at(*half, 1, 1), 0x80643219u);  // half of each channel, rounded to the nearest
    EXPECT_EQ(at(*half, 2, 0), 0u);
}

TEST(AreaExactRasteriser, ChannelsNeverPassTheTop)
{
    const auto source = kovra::testing::image_of(1, 1, {0xFFFFFFFFu});
    const auto twice = kovra::testing::image_of(2, 2, {});
    const PixelTexelTriangle t{vertex(-1, -1, 0, 0), vertex(5, -1, 1, 0), vertex(-1, 5, 0, 1)};
    draw_textured_triangle(*twice, *source, t);
    draw_textured_triangle(*twice, *source, t);
    EXPECT_EQ(at(*twice, 0, 0), 0xFFFFFFFFu);
}

TEST(AreaExactRasteriser, WhatLiesOutsideOrHasNoAreaDrawsNothing)
{
    const auto source = kovra::testing::image_of(3, 3, std::vector<std::uint32_t>(9, 0xFF112233u));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const PixelTexelTriangle& t : {
             PixelTexelTriangle{vertex(-9, -9, 0, 0), vertex(-2, -9, 1, 0), vertex(-9, -2, 0, 1)},
             PixelTexelTriangle{vertex(5, 9, 0, 0), vertex(9, 9, 1, 0), vertex(9, 20, 1, 1)},
             PixelTexelTriangle{vertex(0, 0, 0, 0), vertex(2, 2, 1, 0), vertex(4, 4, 0, 1)},
             PixelTexelTriangle{vertex(0, 0, 0, 0), vertex(nan, 2, 1, 0), vertex(0, 4, 0, 1)},
             PixelTexelTriangle{vertex(0, 0, 0, 0), vertex(4, 0, 1e30f, 0), vertex(0, 4, 0, 1)},
         }) {
        const auto target = kovra::testing::image_of(4, 4, {});
        draw_textured_triangle(*target, *source, t);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(target->GetBits()[i], 0u) << i;
    }
    // A triangle reaching past every side draws only inside.
    const auto target = kovra::testing::image_of(4, 4, {});
    draw_textured_triangle(*target, *source, {vertex(-50, -50, 0, 0), vertex(60, -50, 1, 0), vertex(-50, 60, 0, 1)});
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(target->GetBits()[i], 0xFF112233u) << i;
}

TEST(AreaExactRasteriser, AFootprintWithoutAreaTakesThePixelUnderIt)
{
    const auto source = kovra::testing::image_of(2, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u});
    const auto target = kovra::testing::image_of(2, 2, {});
    draw_textured_triangle(*target, *source, {vertex(0, 0, 0.75f, 0.75f), vertex(2, 0, 0.75f, 0.75f), vertex(0, 2, 0.75f, 0.75f)});
    EXPECT_EQ(at(*target, 0, 0), 0xFF000004u);
    EXPECT_EQ(at(*target, 1, 1), 0u);  // outside the triangle
}

// Every channel different from pixel to pixel and from channel to channel, none a plain pattern.
std::vector<std::uint32_t> varied_pixels(int width, int height)
{
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        const std::uint32_t a = (i * 97u + 31u) % 256u, r = (i * 53u + 7u) % 256u, g = (i * 181u + 90u) % 256u,
                            b = (i * 29u + 200u) % 256u;
        pixels.push_back(a << 24 | r << 16 | g << 8 | b);
    }
    return pixels;
}

TEST(AreaExactRasteriser, TheEdgeIntegralAgreesWithClippingEveryPixel)
{
    constexpr int width = 7, height = 5;
    const std::vector<std::uint32_t> pixels = varied_pixels(width, height);
    const FootprintIntegral integral(pixels.data(), width, height);
    using Quad = std::array<P, 4>;
    const Quad footprints[] = {
        {{{1.25, 1.5}, {2.5, 1.5}, {2.5, 2.75}, {1.25, 2.75}}},       // a box across four pixels
        {{{1.3, 0.4}, {5.9, 1.1}, {5.2, 4.7}, {0.6, 3.9}}},           // sheared, across many
        {{{0.6, 3.9}, {5.2, 4.7}, {5.9, 1.1}, {1.3, 0.4}}},           // the same, the other way round
        {{{-1.5, -0.75}, {1.5, -0.5}, {1.25, 1.5}, {-1.25, 1.25}}},   // over the top-left corner
        {{{5.5, 3.2}, {8.5, 3.5}, {8.25, 6.5}, {5.25, 6.25}}},        // over the bottom-right corner
        {{{2.0, 1.0}, {4.0, 1.0}, {4.0, 3.0}, {2.0, 3.0}}},           // on the grid lines
        {{{3.1, 0.2}, {3.3, 0.25}, {3.2, 4.8}, {3.0, 4.75}}},         // a thin sliver down a column
        {{{-6.0, -1.0}, {13.0, -1.0}, {13.0, 6.0}, {-6.0, 6.0}}},     // around the whole picture
        {{{8.0, 1.0}, {9.0, 1.0}, {9.0, 2.0}, {8.0, 2.0}}},           // beside it
    };
    for (const Quad& f : footprints) {
        const Accumulated expected = footprint_colour(pixels.data(), width, height, f);
        const Accumulated got = integral.colour(f);
        SCOPED_TRACE(::testing::Message() << f[0].x() << ',' << f[0].y() << " to " << f[2].x() << ',' << f[2].y());
        EXPECT_NEAR(got.red, expected.red, 1e-9);
        EXPECT_NEAR(got.green, expected.green, 1e-9);
        EXPECT_NEAR(got.blue, expected.blue, 1e-9);
        EXPECT_NEAR(got.alpha, expected.alpha, 1e-9);
    }
}

TEST(AreaExactRasteriser, AMeshAddsUpToEachPixelsCoverageTimesItsFootprintColour)
{
    // The drawing straight from its definition: every pixel of every triangle clipped, every
    // footprint averaged by clipping every source pixel under it.
    constexpr int source_width = 9, source_height = 7, width = 12, height = 10;
    const std::vector<std::uint32_t> texels = varied_pixels(source_width, source_height);
    const auto source = kovra::testing::image_of(source_width, source_height, texels);
    const std::vector<PixelTexelTriangle> mesh = {
        {vertex(-1.5f, 0.3f, 0.05f, 0.0f), vertex(9.7f, -0.6f, 0.95f, 0.1f), vertex(0.4f, 8.2f, 0.0f, 0.9f)},
        {vertex(9.7f, -0.6f, 0.95f, 0.1f), vertex(11.3f, 10.6f, 1.0f, 1.0f), vertex(0.4f, 8.2f, 0.0f, 0.9f)},
        {vertex(3.2f, 2.1f, 0.7f, 0.2f), vertex(7.9f, 6.4f, 0.2f, 0.6f), vertex(2.6f, 9.3f, 0.9f, 0.95f)},
    };
    std::vector<Accumulated> expected(width * height);
    for (const PixelTexelTriangle& t : mesh) {
        const auto point = [](math::Point2<float> p) { return P(p.x(), p.y()); };
        const P a = point(t[0].pixel), b = point(t[1].pixel), c = point(t[2].pixel);
        const P ta = point(t[0].texel), tb = point(t[1].texel), tc = point(t[2].texel);
        const double det = (c.x() - a.x()) * (b.y() - a.y()) - (c.y() - a.y()) * (b.x() - a.x());
        const auto texel = [&](double x, double y) {
            const double s = ((x - a.x()) * (b.y() - a.y()) - (y - a.y()) * (b.x() - a.x())) / det;
            const double u = ((c.x() - a.x()) * (y - a.y()) - (c.y() - a.y()) * (x - a.x())) / det;
            return P((ta.x() + s * (tc.x() - ta.x()) + u * (tb.x() - ta.x())) * source_width,
                     (ta.y() + s * (tc.y() - ta.y()) + u * (tb.y() - ta.y())) * source_height);
        };
        const P outline[] = {a, b, c};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double covered = coverage_area(x, y, outline);
                if (!(covered > 0))
                    continue;
                const P footprint[] = {texel(x, y), texel(x + 1, y), texel(x + 1, y + 1), texel(x, y + 1)};
                const Accumulated colour = footprint_colour(texels.data(), source_width, source_height, footprint);
                Accumulated& sum = expected[y * width + x];
                sum.red += colour.red * covered, sum.green += colour.green * covered;
                sum.blue += colour.blue * covered, sum.alpha += colour.alpha * covered;
            }
    }

    const auto target = kovra::testing::image_of(width, height, {});
    CoverageAccumulator accumulator(*target);
    for (const PixelTexelTriangle& t : mesh)
        accumulator.add_triangle(*source, t);
    accumulator.store(*target);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Accumulated& e = expected[y * width + x];
            const std::uint32_t got = at(*target, x, y);
            // Within the rounding to a level: a sum a hair either side of a half may go either way.
            const struct {
                double expected;
                int shift;
            } channels[] = {{e.alpha, 24}, {e.red, 16}, {e.green, 8}, {e.blue, 0}};
            for (const auto& channel : channels)
                EXPECT_LE(std::fabs(std::min(channel.expected, 255.0) - static_cast<double>((got >> channel.shift) & 0xFF)), 0.5 + 1e-6)
                    << x << ',' << y << " channel at " << channel.shift;
        }
}

}  // namespace
}  // namespace kovra::game::gui
