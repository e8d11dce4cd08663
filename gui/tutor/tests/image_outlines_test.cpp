// Outlines of the visible areas of an image region and the alpha cut-out under a mask.
#include "gui/tutor/image_outlines.h"

#include "core/tests/fake_skin_attributes.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using Points = std::vector<math::Point2i>;

// The image from rows of text: '#' opaque, digits alpha 0..9 x 10 + 90 (so '1' is 100, '0' 90), '.' clear.
std::unique_ptr<Tulo::MemoryImage> outline_picture(const std::vector<std::string>& rows)
{
    // The first row sets the width, so `rows` must not be empty and no later row may be shorter.
    auto image = std::make_unique<Tulo::MemoryImage>();
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    image->SetSize(w, h);
    std::uint32_t* bits = image->GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[y][x];
            // For example '5' gives 90 + 50 = 140. The colour below is the same for every pixel,
            // clear ones included, so only alpha can tell them apart.
            const std::uint32_t alpha = c == '#' ? 255 : c == '.' ? 0 : static_cast<std::uint32_t>(90 + 10 * (c - '0'));
            bits[y * w + x] = (alpha << 24) | 0x00336699u;
        }
    return image;
}

class ImageOutlinesTest : public ::testing::Test {
protected:
    // Makes 100 the alpha threshold for the fixture's tests. The body runs after `installed` is
    // built, which works because the scope was given the address of `skin`.
    ImageOutlinesTest() { skin.values = {{"menu/game/@visible_pixel_alpha", "100"}}; }
    ImageOutlines outlines_of(const std::vector<std::string>& rows, float k = 0.0f)
    {
        auto image = outline_picture(rows);
        ImageOutlines outlines;
        // The region starts at the image's origin and is placed at 0,0, so the traced points are
        // plain pixel coordinates.
        outlines.build(*image, k, {{0, 0}, 0, 0, image->GetWidth(), image->GetHeight()});
        return outlines;
    }
    core::testing::FakeSkinAttributes skin;
    // Must stay declared after `skin`: members are destroyed in reverse order, so the scope ends
    // while the object it points to still exists.
    core::testing::SkinAttributesScope installed{&skin, &skin};
};

TEST_F(ImageOutlinesTest, TracesEachAreaOnceClockwiseFromItsLeftmostTopmostPixel)
{
    // The starting pixel is not repeated at the end, but a pixel passed twice is listed twice:
    // "####" runs 0 to 3 and back to 1, and the step to 0 is left implied. In the second case the
    // walk goes from 1,1 diagonally up to 2,0, then returns through 2,1 and 1,1.
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Points> outlines;
    } cases[] = {
        {"square", {"....", ".##.", ".##.", "...."}, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        {"lone pixel", {"...", ".#.", "..."}, {{{1, 1}}}},
        {"starts in the leftmost column, not the top row", {"..#", "###"}, {{{0, 1}, {1, 1}, {2, 0}, {2, 1}, {1, 1}}}},
        {"line walked there and back", {"####"}, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0}}}},
        {"two areas", {"#..#", "#..#"}, {{{0, 0}, {0, 1}}, {{3, 0}, {3, 1}}}},
        {"diagonal neighbours are one area", {"#..", ".#.", "..#"}, {{{0, 0}, {1, 1}, {2, 2}, {1, 1}}}},
        {"ring: its outer edge only", {"###", "#.#", "###"},
         {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}}},
        {"nothing visible", {"...", "..."}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole vectors are compared, so the order of the areas and of the points within each one
        // counts too.
        EXPECT_EQ(outlines_of(c.rows).outlines, c.outlines);
    }
}

TEST_F(ImageOutlinesTest, TwoDiscsGiveTwoOutlinesAndARingOne)
{
    std::vector<std::string> discs(20, std::string(40, '.')), ring(21, std::string(21, '.'));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            // The remainder repeats the disc every 20 columns, with centres at x 9 and 29. Radius
            // 7 fills columns 2 to 16 and 22 to 36, so five clear columns keep the two areas
            // apart.
            const int dx = x % 20 - 9, dy = y - 9;
            if (dx * dx + dy * dy <= 49)
                discs[y][x] = '#';
        }
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            const int r2 = (x - 10) * (x - 10) + (y - 10) * (y - 10);
            // A band between radius 5 and 10 round 10,10; it touches all four image borders, so
            // the trace also has to cope with neighbours outside the image.
            if (r2 <= 100 && r2 >= 25)
                ring[y][x] = '#';
        }
    EXPECT_EQ(outlines_of(discs).outlines.size(), 2u);
    const ImageOutlines r = outlines_of(ring);
    ASSERT_EQ(r.outlines.size(), 1u);
    // The limit of 64 is a distance of 8 from the centre: the outer edge near 10 passes, whereas
    // points along the hole near 5 would fail.
    for (const math::Point2i p : r.outlines[0])  // the inner edge is not traced
        EXPECT_GE((p.x() - 10) * (p.x() - 10) + (p.y() - 10) * (p.y() - 10), 64) << p.x() << ',' << p.y();
}

TEST_F(ImageOutlinesTest, VisibilityFollowsTheSkinThresholdAndFactor)
{
    // The alpha needed is 100 * (1 + k), capped at 255, and reaching it exactly counts as visible.
    // With k = 0.5 it is 150, so '9' (180) shows and '5' (140) does not; without the cap, k = 2
    // would ask for 300 and hide even opaque pixels.
    const struct {
        char pixel;  // '1' is alpha 100, '0' 99 would not fit: use the digit row below
        float k;
        bool visible;
    } cases[] = {
        {'1', 0.0f, true},   // 100 >= 100
        {'#', 2.0f, true},   // 255 >= min(255, 300)
        {'9', 2.0f, false},  // 180 < 255
        {'9', 0.5f, true},   // 180 >= 150
        {'5', 0.5f, false},  // 140 < 150
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.pixel) + " k=" + std::to_string(c.k));
        EXPECT_EQ(outlines_of({std::string(1, c.pixel)}, c.k).outlines.size(), c.visible ? 1u : 0u);
    }
    auto image = outline_picture({"."});
    // Digits only give multiples of ten, so the alpha just below the threshold is written straight
    // into the pixel.
    image->GetBits()[0] = 99u << 24;
    ImageOutlines outlines;
    outlines.build(*image, 0.0f, {{0, 0}, 0, 0, 1, 1});
    EXPECT_TRUE(outlines.outlines.empty());
}

TEST_F(ImageOutlinesTest, RegionLimitsTheTraceAndSetsTheOffset)
{
    auto image = outline_picture({"##..", "##..", "..##", "..##"});
    ImageOutlines outlines;
    outlines.build(*image, 0.0f, {{100, 50}, 2, 1, 6, 4});  // reaches past the image: nothing there
    // The points stay in image coordinates although the region starts at 2,1. The offset is the
    // region's position less that start, 100 - 2 and 50 - 1, so adding it to the first point 2,2
    // gives 100,51.
    EXPECT_EQ(outlines.outlines, (std::vector<Points>{{{2, 2}, {3, 2}, {3, 3}, {2, 3}}}));
    EXPECT_EQ(outlines.offset.x(), 98.0f);
    EXPECT_EQ(outlines.offset.y(), 49.0f);
    const math::Point2<float> first = outlines.point_at(0, 0.0f);
    EXPECT_EQ(first.x(), 100.0f);
    EXPECT_EQ(first.y(), 51.0f);
}

// The outlines are filled in by hand and nothing is traced, so this test needs no skin fixture.
TEST(ImageOutlines, MeasuresStepsAndFindsPointsAlongAnOutline)
{
    ImageOutlines outlines;
    outlines.offset = {10.0f, 20.0f};
    // The last step of the second outline, from 2,1 to 5,5, is a 3-4-5 triangle, which gives it a
    // length of exactly 5.
    outlines.outlines = {{}, {{0, 0}, {1, 1}, {2, 1}, {5, 5}}, {{4, 4}}};
    Points run;
    for (int x = 0; x < 10; ++x)
        run.push_back({x, 3});
    outlines.outlines.push_back(run);
    // Ten points make nine unit steps; counting the way back to the start would give 18.
    EXPECT_EQ(outlines.length(3), 9.0f);  // not closed
    EXPECT_FLOAT_EQ(outlines.length(1), std::sqrt(2.0f) + 1.0f + 5.0f);
    EXPECT_EQ(outlines.length(2), 0.0f);
    // `s` is the distance walked from the first point, and x and y include the offset. Half way
    // along the long step is 2,1 plus 1.5,2, which is 3.5,3 and becomes 13.5,23.
    const struct {
        std::size_t i;
        float s;
        float x, y;
    } cases[] = {
        {1, 0.0f, 10.0f, 20.0f},                       // the first point
        {1, std::sqrt(2.0f) + 0.5f, 11.5f, 21.0f},     // half way along the straight step
        {1, std::sqrt(2.0f) + 1.0f + 2.5f, 13.5f, 23.0f},  // half way along the long step
        {1, 100.0f, 15.0f, 25.0f},                     // past the end: the last point
        {2, 1.0f, 14.0f, 24.0f},                       // one point only
        {3, 4.0f, 14.0f, 23.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + " at " + std::to_string(c.s));
        const math::Point2<float> p = outlines.point_at(c.i, c.s);
        EXPECT_NEAR(p.x(), c.x, 1e-4f);
        EXPECT_NEAR(p.y(), c.y, 1e-4f);
    }
}

TEST(CutOutAlpha, ScalesTheAlphaUnderTheMaskAndSkipsWhatFallsOutside)
{
    Tulo::MemoryImage layer;
    layer.SetSize(4, 3);
    for (int i = 0; i < 12; ++i)
        layer.GetBits()[i] = 0xC8102030u;  // alpha 200
    Tulo::MemoryImage mask;
    mask.SetSize(3, 2);
    const std::uint32_t mask_alphas[] = {255, 128, 0, 64, 255, 1};
    // The mask's white differs from the layer's colour, so any mask colour leaking into the layer
    // would fail the colour check below.
    for (int i = 0; i < 6; ++i)
        mask.GetBits()[i] = (mask_alphas[i] << 24) | 0x00FFFFFFu;

    cut_out_alpha(layer, {-1, 1}, mask);  // the mask's first column lies left of the layer
    const auto keep = [](std::uint32_t a, std::uint32_t m) {
        return static_cast<std::uint32_t>(static_cast<float>(a) * (static_cast<float>(255 - m) / 255.0f) + 0.5f);
    };
    // Mask columns 1 and 2 land on layer columns 0 and 1, in rows 1 and 2. The last layer column
    // stays at 200, which also shows that the cut-off mask column does not wrap round to the end
    // of the row above.
    const std::uint32_t expected[3][4] = {
        {200, 200, 200, 200},
        {keep(200, 128), 200, 200, 200},  // trunc(200 * 127 / 255 + 0.5) = 100
        {0, keep(200, 1), 200, 200},
    };
    // Pins the helper to a literal, so the table does not rest on its formula alone.
    EXPECT_EQ(keep(200, 128), 100u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t pixel = layer.GetBits()[y * 4 + x];
            EXPECT_EQ(pixel >> 24, expected[y][x]) << x << ',' << y;
            EXPECT_EQ(pixel & 0x00FFFFFFu, 0x102030u) << x << ',' << y;  // colours stay
        }
}

}  // namespace
}  // namespace kovra::game::gui
