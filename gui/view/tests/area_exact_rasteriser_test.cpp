#include "gui/view/area_exact_rasteriser.h"

#include "framework/image/memory_image.h"
#include "gui/testing/test_images.h"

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

}  // namespace
}  // namespace kovra::game::gui
