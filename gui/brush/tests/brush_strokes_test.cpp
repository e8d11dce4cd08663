#include "gui/brush/brush_strokes.h"

#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"
#include "gui/lib/image_from_parts.h"
#include "gui/lib/triangle_grid.h"
#include "gui/testing/test_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace kovra::game::gui {
namespace {

using P = math::Point2<int>;

using kovra::testing::alpha_at;

std::string name_of(P a, P b)
{
    return std::to_string(a.x()) + "," + std::to_string(a.y()) + " - " + std::to_string(b.x()) + "," + std::to_string(b.y());
}

// Segments of every shape: slanted either way, steep, flat, one point, partly or wholly outside.
const struct {
    P p0, p1;
} segments[] = {
    {{5, 4}, {25, 18}}, {{26, 3}, {4, 20}}, {{15, 2}, {17, 21}}, {{3, 12}, {28, 12}}, {{16, 11}, {16, 11}},
    {{-6, -4}, {10, 9}}, {{30, 20}, {40, 30}}, {{20, 22}, {2, 21}}, {{-20, -20}, {-15, -10}},
};

TEST(BrushStroke, ProfileOfTheBrush)
{
    const lib::BrushParams soft{20, 255, 5};
    const lib::BrushParams hard{20, 255, 0};
    const struct {
        lib::BrushParams params;
        float d;
        int alpha;
    } cases[] = {
        {soft, 0.0f, 255}, {soft, 5.0f, 255}, {soft, 7.5f, 191}, {soft, 10.0f, 0},
        {hard, 10.0f, 255}, {hard, 10.01f, 0}, {{20, 128, 5}, 2.0f, 128},
        // A damaged brush file's opacity: reported, and held where an int reaches.
        {{20, 1.944e38f, 0}, 1.0f, 1000000000}, {{20, -1.0e30f, 0}, 1.0f, -1000000000},
        {{20, std::numeric_limits<float>::quiet_NaN(), 0}, 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(brush_alpha_at(c.d, c.params), c.alpha);
    }
}

TEST(BrushStroke, DisappearanceLowersEveryPixelWithinTheRadiusAndNothingElse)
{
    const lib::BrushParams params{9, 255, 3};
    for (const auto& s : segments) {
        SCOPED_TRACE(name_of(s.p0, s.p1));
        auto image = kovra::testing::solid_image(32, 24, 0xFF336699u);
        stroke_disappear(*image, {s.p0, s.p1, 4.5f, params});
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                const float d = distance_to_segment({x, y}, s.p0, s.p1);
                const int expected = d <= 4.5f ? 255 - brush_alpha_at(d, params) : 255;
                ASSERT_EQ(alpha_at(*image, x, y), expected) << x << ',' << y;
                ASSERT_EQ(image->GetBits()[y * 32 + x] & 0xFFFFFFu, 0x336699u);
            }
        }
    }
}

// A damaged brush file may give ends far beyond the image and any radius at all: only the
// image's own pixels are visited, and only those within the radius change.
TEST(BrushStroke, FarEndsAndWildRadiiStayInsideTheImage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        P p0, p1;
        float radius;
        int changed;  // pixels of the 32 x 24 image
    } cases[] = {
        {"a flat segment from far left to far right", {-1000000, 12}, {1000000, 12}, 2.0f, 5 * 32},
        {"a steep segment from far above to far below", {16, -1000000}, {16, 1000000}, 0.5f, 24},
        {"a radius beyond the image", {3, 3}, {4, 4}, 1.0e30f, 32 * 24},
        {"no radius at all", {3, 3}, {20, 20}, nan, 0},
        {"a negative radius", {3, 3}, {20, 20}, -5.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = kovra::testing::solid_image(32, 24, 0xFF336699u);
        const lib::BrushParams hard{2.0f * c.radius, 255, 0};
        stroke_disappear(*image, {c.p0, c.p1, c.radius, hard});
        int changed = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                changed += alpha_at(*image, x, y) != 255 ? 1 : 0;
        EXPECT_EQ(changed, c.changed);
    }
}

TEST(BrushStroke, AppearanceRisesToTheBrushButNeverAboveTheGivenImage)
{
    // The given image: opaque but for a transparent column 10 and a half-transparent column 20.
    auto ceiling = kovra::testing::solid_image(32, 24, 0xFF00FF00u);
    for (int y = 0; y < 24; ++y) {
        ceiling->GetBits()[y * 32 + 10] = 0x0000FF00u;
        ceiling->GetBits()[y * 32 + 20] = 0x5000FF00u;
    }
    const lib::BrushParams params{12, 255, 4};
    for (const auto& s : segments) {
        SCOPED_TRACE(name_of(s.p0, s.p1));
        auto image = kovra::testing::solid_image(32, 24, 0x0000FF00u);
        stroke_appear(*image, *ceiling, {s.p0, s.p1, 6.0f, params});
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                const float d = distance_to_segment({x, y}, s.p0, s.p1);
                const int a = d <= 6.0f ? brush_alpha_at(d, params) : 0;
                ASSERT_EQ(alpha_at(*image, x, y), std::min(a, alpha_at(*ceiling, x, y))) << x << ',' << y;
            }
        }
    }
}

TEST(BrushStroke, HalfStrengthBrushLeavesTheRestOfTheAlpha)
{
    auto image = kovra::testing::solid_image(16, 16, 0xFFFFFFFFu);
    stroke_disappear(*image, {{8, 8}, {8, 8}, 4.0f, {8, 128, 0}});
    EXPECT_EQ(alpha_at(*image, 8, 8), 127);
    EXPECT_EQ(alpha_at(*image, 0, 0), 255);
}

TEST(BrushStroke, PartedImageEndsAsTheWholeImage)
{
    const lib::BrushParams params{10, 255, 4};
    auto ceiling = kovra::testing::solid_image(37, 29, 0xC0123456u);
    for (const bool appear : {true, false}) {
        SCOPED_TRACE(appear ? "appearance" : "disappearance");
        auto whole = kovra::testing::solid_image(37, 29, appear ? 0x00123456u : 0xC0123456u);
        lib::ImageFromParts parts;
        parts.create({37, 29}, 10, 10);
        parts.set_image(*whole);
        parts.commit_changes();
        for (const auto& s : segments) {
            const BrushStroke stroke{s.p0, s.p1, 5.0f, params};
            if (appear) {
                stroke_appear(*whole, *ceiling, stroke);
                stroke_appear(parts, *ceiling, stroke);
            } else {
                stroke_disappear(*whole, stroke);
                stroke_disappear(parts, stroke);
            }
        }
        for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 37; ++x) {
                const auto where = parts.part_and_offset(x, y);
                ASSERT_TRUE(where);
                ASSERT_EQ(parts.parts()[where->part]->GetBits()[where->offset], whole->GetBits()[y * 37 + x])
                    << x << ',' << y;
            }
        }
    }
}

TEST(BrushStroke, MeshPointsTakeTheBrushAlphaItselfAndAreListedOnce)
{
    const lib::BrushParams params{6, 200, 0};
    lib::TriangleGrid mesh;
    mesh.create({90, 90}, 10, 10);
    for (unsigned y = 0; y < 10; ++y)
        for (unsigned x = 0; x < 10; ++x)
            mesh.point_color(x, y) = 0x00FFFFFFu | (x == 0 ? 0xFF000000u : 0u);
    (void)mesh.triangles();  // empties the changed set

    stroke_appear(mesh, {{0, 4}, {9, 4}, 3.0f, params});
    // Row 4 within reach: alpha 200, but the opaque column 0 keeps 255 (appearance only raises).
    EXPECT_EQ(mesh.point_color(5, 4) >> 24, 200u);
    EXPECT_EQ(mesh.point_color(5, 1) >> 24, 200u);
    EXPECT_EQ(mesh.point_color(5, 0) >> 24, 0u);
    EXPECT_EQ(mesh.point_color(0, 4) >> 24, 255u);
    EXPECT_EQ(mesh.changed_points().size(), 9u * 7u);
    EXPECT_FALSE(mesh.changed_points().contains({0, 4}));

    (void)mesh.triangles();
    stroke_disappear(mesh, {{0, 4}, {9, 4}, 3.0f, params});
    // Lowered to the brush alpha, not to 255 - alpha: only the opaque column changes.
    EXPECT_EQ(mesh.point_color(0, 4) >> 24, 200u);
    EXPECT_EQ(mesh.point_color(5, 4) >> 24, 200u);
    EXPECT_EQ(mesh.changed_points().size(), 7u);
}

TEST(BrushStroke, AppearanceOverAnImageOfAnotherSizeIsRefused)
{
    const kovra::testing::LogCapture log;
    auto image = kovra::testing::solid_image(8, 8, 0u);
    auto ceiling = kovra::testing::solid_image(9, 8, 0xFFFFFFFFu);
    stroke_appear(*image, *ceiling, {{4, 4}, {4, 4}, 3.0f, {6, 255, 0}});
    EXPECT_EQ(alpha_at(*image, 4, 4), 0);
    EXPECT_EQ(log.expectations("same_size(image, ceiling)"), 1);
}

}  // namespace
}  // namespace kovra::game::gui
