/*
 * Tests the brush from its parameters to its mask: the alpha profile over distance, the points
 * sampled from it, and the reading of parameters from streams, skin attributes and XML files.
 * Parameters are written in the order size, greatest alpha, smooth length. Several tests preset
 * odd values first, so that a field wrongly kept or wrongly changed shows up.
 */
#include "gui/lib/brush_mask.h"
#include "gui/lib/brush_params.h"

#include "base/testing/log_capture.h"
#include "core/tests/fake_skin_attributes.h"
#include "logic/testing/byte_streams.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <map>

namespace kovra::game::lib {
namespace {

using game::logic::testing::Bytes;
using game::logic::testing::BytesIn;
using game::logic::testing::BytesOut;

// Keyed by offset for lookup; a repeated offset would overwrite the earlier one, so the map's size
// counts distinct offsets.
std::map<std::pair<int, int>, int> by_offset(const BrushMask& mask)
{
    std::map<std::pair<int, int>, int> alphas;
    for (const auto& p : mask.points)
        alphas[{p.dx, p.dy}] = p.alpha;
    return alphas;
}

TEST(BrushMask, SamplesTheProfileOutToOnePixelBeyondTheEdge)
{
    // Radius 5, all of it smooth: the expected alphas fit 255 * (1 - d * d / 25) cut to a whole
    // number. (4,0) gives 91.8, so 91; (3,3) gives 71.4, so 71; (3,4) lies at distance 5, gives 0
    // and is absent.
    const auto soft = create_brush_mask({10, 255, 5});
    const auto alphas = by_offset(*soft);
    const struct {
        int dx, dy;
        int alpha;  // 0: absent
    } cases[] = {
        {0, 0, 255}, {4, 0, 91}, {0, -4, 91}, {5, 0, 0}, {3, 4, 0}, {3, 3, 71}, {-1, 1, 234}, {6, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        const auto found = alphas.find({c.dx, c.dy});
        EXPECT_EQ(found == alphas.end() ? 0 : found->second, c.alpha);
    }
    // Column by column from the left, each from the top.
    for (std::size_t i = 1; i < soft->points.size(); ++i) {
        const auto& a = soft->points[i - 1];
        const auto& b = soft->points[i];
        EXPECT_TRUE(a.dx < b.dx || (a.dx == b.dx && a.dy < b.dy)) << i;
    }
    for (const auto& p : soft->points)
        EXPECT_GE(p.alpha, 1);

    const auto hard = by_offset(*create_brush_mask({10, 200, 0}));
    EXPECT_EQ(hard.size(), 81u);  // every offset within 5 of the centre
    for (const auto& [offset, alpha] : hard)
        EXPECT_EQ(alpha, 200);
    // Without smoothing the rim itself keeps full alpha, unlike in the soft mask; (4,4) lies at
    // about 5.66, outside.
    EXPECT_EQ(hard.count({5, 0}), 1u);
    EXPECT_EQ(hard.count({4, 4}), 0u);
}

TEST(BrushMask, DegenerateSizes)
{
    const auto dot = create_brush_mask({0, 180, 0});
    ASSERT_EQ(dot->points.size(), 1u);
    EXPECT_EQ(dot->points[0], (BrushMask::Point{0, 0, 180}));
    // Bad sizes give an empty mask, not a null pointer, so callers can read the points directly.
    EXPECT_TRUE(create_brush_mask({-10, 255, -5})->points.empty());
    EXPECT_TRUE(create_brush_mask({std::numeric_limits<float>::quiet_NaN(), 255, 1})->points.empty());
    const kovra::testing::LogCapture log;
    // A size over the limit also gives an empty mask, and logs one failed expectation.
    EXPECT_TRUE(create_brush_mask({1e9f, 255, 5e8f})->points.empty());
    EXPECT_EQ(log.expectations("params.size <= brush_size_max"), 1);
}

TEST(BrushParams, StreamRecordsOfEveryVersion)
{
    BytesOut out;
    BrushParams{12, 200, 3}.save(out.stream());
    EXPECT_EQ(out.bytes(), Bytes().u8(2).f32(12).f32(200).f32(3).str());

    const struct {
        std::string record;
        BrushParams expected;
    } cases[] = {
        {Bytes().u8(2).f32(12).f32(200).f32(3).str(), {12, 200, 3}},
        {Bytes().u8(1).f32(12).f32(200).str(), {12, 200, 6}},
        {Bytes().u8(0).f32(12).str(), {12, 255, 6}},
    };
    // Older records lack fields: a missing smooth length becomes half the size (12 gives 6), a
    // missing alpha 255. The preset 1, 2, 3 must not survive.
    for (const auto& c : cases) {
        BytesIn in(c.record);
        BrushParams params{1, 2, 3};
        params.load(in.stream());
        EXPECT_TRUE(in.stream());
        EXPECT_EQ(params, c.expected);
    }
}

TEST(BrushParams, SkinAndFileNeedTheSize)
{
    core::testing::FakeSkinAttributes skin;
    skin.values = {{"foul/blot/@size", "30"}, {"foul/blot/@alpha_max", "100"}, {"paint/@alpha_max", "9"},
                   {"paint/@smooth_len", "2"}};
    BrushParams params{1, 2, 3};
    // Other attributes do not make up for a missing size; the parameters stay as they were.
    EXPECT_FALSE(params.read(skin, "paint"));
    EXPECT_EQ(params, (BrushParams{1, 2, 3}));
    EXPECT_TRUE(params.read(skin, "foul/blot"));
    // No smooth length is given, so it is half of 30.
    EXPECT_EQ(params, (BrushParams{30, 100, 15}));

    const core::testing::SkinAttributesScope installed(nullptr, &skin);
    EXPECT_TRUE(params.read("foul/blot"));

    const platform::testing::TempDir dir;
    const auto file = dir.write("brush.xml", R"(<brush><pen size="8" smooth_len="1"/><empty alpha_max="3"/></brush>)");
    EXPECT_TRUE(params.read_file(file.string(), "pen"));
    EXPECT_EQ(params, (BrushParams{8, 255, 1}));
    EXPECT_FALSE(params.read_file(file.string(), "empty"));
    EXPECT_FALSE(params.read_file((dir / "missing.xml").string(), "pen"));
    // Both failed reads leave the pen's values in place.
    EXPECT_EQ(params, (BrushParams{8, 255, 1}));

    params.scale(0.5f);
    // Scaling changes the two lengths but not the alpha.
    EXPECT_EQ(params, (BrushParams{4, 255, 0.5f}));
}

TEST(BrushProfile, FallsOffOverTheRim)
{
    const struct {
        float d;
        // Size 10 means radius 5, and smooth length 2.5 keeps the alpha full up to 2.5. At 3.75,
        // halfway through the fall, 1 - 0.5 * 0.5 leaves three quarters; from 5 on it is 0.
        float alpha;
    } cases[] = {{0, 255}, {2.5f, 255}, {3.75f, 255 * 0.75f}, {5, 0}, {5.01f, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(gui::brush_alpha_at_distance(c.d, {10, 255, 2.5f}), c.alpha) << c.d;
}

}  // namespace
}  // namespace kovra::game::lib
