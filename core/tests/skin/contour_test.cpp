#include "core/skin/contour.h"
#include "core/skin/visible_pixel.h"

#include "base/testing/log_capture.h"
#include "core/tests/fake_skin_attributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace kovra::game::core {
namespace {

constexpr lib::Rgb kRed{255, 0, 0};

// An image of transparent black with the given pixels set to white of the given alpha.
ArgbImage image_with(int width, int height, std::initializer_list<std::tuple<int, int, int>> pixels)
{
    ArgbImage image(width, height);
    for (const auto& [x, y, alpha] : pixels)
        image.set_pixel(x, y, (static_cast<std::uint32_t>(alpha) << 24) | 0xFFFFFFu);
    return image;
}

int alpha_at(const ArgbImage& image, int x, int y)
{
    return static_cast<int>(image.pixel(x, y) >> 24);
}

TEST(Contour, PlainHaloLiesWithinTheWidthOfTheVisiblePixels)
{
    // Two visible pixels and a faint one, which stays below the threshold of 100.
    const ArgbImage source = image_with(5, 5, {{1, 1, 255}, {2, 1, 200}, {3, 3, 50}});
    const math::Rect2<int> area(0, 0, 5, 5);
    const int w = 3;
    const auto contour = create_contour_plain(source, area, 0.0f, kRed, w, 250, 10, 100);
    ASSERT_EQ(contour->width(), 11);
    ASSERT_EQ(contour->height(), 11);
    const auto visible = [](int x, int y) { return y == 1 && (x == 1 || x == 2); };
    for (int oy = 0; oy < 11; ++oy)
        for (int ox = 0; ox < 11; ++ox) {
            const int x = ox - w;
            const int y = oy - w;
            int best = 1 << 30;
            for (int vx : {1, 2})
                best = std::min(best, (x - vx) * (x - vx) + (y - 1) * (y - 1));
            int expected = 0;
            if (!visible(x, y) && best <= w * w)
                expected = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(best)) / w * (10 - 250) + 250), 10, 250);
            ASSERT_EQ(alpha_at(*contour, ox, oy), expected) << ox << ',' << oy;
            if (expected) {
                ASSERT_EQ(contour->pixel(ox, oy) & 0xFFFFFFu, 0xFF0000u);
            }
        }
}

TEST(Contour, PlainHaloWithEqualAlphasAndASingleWidth)
{
    const ArgbImage source = image_with(1, 1, {{0, 0, 255}});
    const auto contour = create_contour_plain(source, {0, 0, 1, 1}, 0.0f, kRed, 1, 77, 77, 1);
    // A cross: the diagonals lie farther than the width.
    const int expected[3][3] = {{0, 77, 0}, {77, 0, 77}, {0, 77, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(alpha_at(*contour, x, y), expected[y][x]) << x << ',' << y;
}

TEST(Contour, PlainHaloIsBlockedByAVisiblePixelOutsideTheArea)
{
    const ArgbImage source = image_with(3, 1, {{0, 0, 255}, {1, 0, 255}});
    const auto contour = create_contour_plain(source, {0, 0, 1, 1}, 0.0f, kRed, 1, 255, 255, 1);
    // Output (x - left + w): the pixel right of the area is visible in the source, so no halo there.
    EXPECT_EQ(alpha_at(*contour, 0, 1), 255);
    EXPECT_EQ(alpha_at(*contour, 2, 1), 0);
    EXPECT_EQ(alpha_at(*contour, 1, 0), 255);
}

TEST(Contour, PlainBuilderTakesTheSkinsThresholdRaisedByTheAlphaFactor)
{
    testing::FakeSkinAttributes common;
    common.values = {{"menu/game/@visible_pixel_alpha", "100"}};
    const testing::SkinAttributesScope skins(nullptr, &common);
    const ArgbImage source = image_with(1, 1, {{0, 0, 150}});
    // Visible at factor 0 (150 >= 100), not at factor 1 (150 < 200).
    EXPECT_EQ(alpha_at(*create_contour(source, {0, 0, 1, 1}, 0.0f, kRed, 1, 255, 255, false), 1, 0), 255);
    EXPECT_EQ(alpha_at(*create_contour(source, {0, 0, 1, 1}, 1.0f, kRed, 1, 255, 255, false), 1, 0), 0);
}

TEST(VisiblePixel, TheThresholdIsReadOncePerInstalledSkinAndItsAbsenceReportedOnce)
{
    const char* const missing = "corvel::common_skin().value_exist(\"menu/game\", \"visible_pixel_alpha\")";
    const kovra::testing::LogCapture log;
    {
        testing::FakeSkinAttributes common;
        const testing::SkinAttributesScope skins(nullptr, &common);
        // Without the value every pixel counts, and fifty pixel tests report it once.
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(is_visible_pixel(0x00FFFFFFu, 0.0f));
        EXPECT_EQ(log.expectations(missing), 1);
    }
    testing::FakeSkinAttributes common;
    common.values = {{"menu/game/@visible_pixel_alpha", "100"}};
    const testing::SkinAttributesScope skins(nullptr, &common);
    EXPECT_FALSE(is_visible_pixel(0x63FFFFFFu, 0.0f));
    EXPECT_TRUE(is_visible_pixel(0x64FFFFFFu, 0.0f));
    // Kept for the skin's life: a later change of the table is not read again.
    common.values["menu/game/@visible_pixel_alpha"] = "10";
    EXPECT_EQ(visible_pixel_alpha(), 100);
    EXPECT_EQ(log.expectations(missing), 1);
}

TEST(Contour, SmoothHaloOfWidthOneTakesAlphaZeroTimesTheWeight)
{
    const ArgbImage source = image_with(3, 1, {{0, 0, 255}, {2, 0, 102}});
    const auto contour = create_contour_smooth(source, {0, 0, 3, 1}, 0.0f, kRed, 1, 200, 40);
    ASSERT_EQ(contour->width(), 5);
    ASSERT_EQ(contour->height(), 3);
    // Above the opaque pixel: weight 255, at distance 1 from it.
    EXPECT_EQ(alpha_at(*contour, 1, 0), 200);
    // The opaque object pixel itself never takes the halo.
    EXPECT_EQ(alpha_at(*contour, 1, 1), 0);
    // Between the two: weight 255; the opaque pixel at distance 1 is the nearest.
    EXPECT_EQ(alpha_at(*contour, 2, 1), 200);
    // The faint object pixel: weight 255 - 102, and the transparent pixel beside it counts as
    // nothing; its nearest object pixel lies farther than the width, so no halo.
    EXPECT_EQ(alpha_at(*contour, 3, 1), 0);
    // Above the faint pixel: 1 / (102 / 255)^2 = 6.25 lies beyond the width squared.
    EXPECT_EQ(alpha_at(*contour, 3, 0), 0);
    // Diagonals lie farther than the width.
    EXPECT_EQ(alpha_at(*contour, 0, 0), 0);
}

TEST(Contour, SmoothHaloCountsSemiTransparentPixelsAsFartherAway)
{
    const ArgbImage opaque = image_with(1, 1, {{0, 0, 255}});
    const ArgbImage faint = image_with(1, 1, {{0, 0, 128}});
    const auto near_opaque = create_contour_smooth(opaque, {0, 0, 1, 1}, 0.0f, kRed, 2, 200, 100);
    const auto near_faint = create_contour_smooth(faint, {0, 0, 1, 1}, 0.0f, kRed, 2, 200, 100);
    // One pixel beside the object: distance 1 gives alpha_0; beside the faint pixel the
    // distance grows to 1 / (128/255) = 1.99, close to alpha_1.
    EXPECT_EQ(alpha_at(*near_opaque, 3, 2), 200);
    EXPECT_EQ(alpha_at(*near_faint, 3, 2), 100);
    EXPECT_EQ(alpha_at(*near_opaque, 4, 2), 100);  // distance 2: alpha_1
    // The faint object pixel is a contour point of weight 127 with nothing else near it.
    EXPECT_EQ(alpha_at(*near_faint, 2, 2), 0);
    EXPECT_EQ(alpha_at(*near_opaque, 2, 2), 0);
}

TEST(Contour, OneWaveHaloFallsByTheStepPerPixelFromTheObject)
{
    const ArgbImage source = image_with(1, 1, {{0, 0, 255}});
    const int w = 3;
    const auto contour = create_contour_smooth_one_wave(&source, {0, 0, 1, 1}, 0.0f, kRed, w, 0, 255);
    ASSERT_EQ(contour->width(), 7);
    for (int oy = 0; oy < 7; ++oy)
        for (int ox = 0; ox < 7; ++ox) {
            const int d = std::abs(ox - w) + std::abs(oy - w);
            const int expected = d >= 1 && d <= 3 ? 255 - 85 * (d - 1) : 0;
            ASSERT_EQ(alpha_at(*contour, ox, oy), expected) << ox << ',' << oy;
        }

    const kovra::testing::LogCapture log;
    const auto without = create_contour_smooth_one_wave(nullptr, {0, 0, 2, 2}, 0.0f, kRed, w, 0, 255);
    EXPECT_EQ(log.text(), "EXPECT: image_actual\n");
    EXPECT_EQ(without->width(), 8);
    for (std::uint32_t pixel : without->bits())
        ASSERT_EQ(pixel, 0u);
}

TEST(Contour, AnAreaWithoutVisiblePixelsGivesATransparentImageOfTheStatedSize)
{
    const ArgbImage source = image_with(6, 4, {});
    const math::Rect2<int> area(1, 1, 5, 3);
    for (const auto& contour : {create_contour_plain(source, area, 0.0f, kRed, 2, 255, 0, 1),
                                create_contour_smooth(source, area, 0.0f, kRed, 2, 255, 0),
                                create_contour_smooth_one_wave(&source, area, 0.0f, kRed, 2, 255, 0)}) {
        EXPECT_EQ(contour->width(), 8);
        EXPECT_EQ(contour->height(), 6);
        for (std::uint32_t pixel : contour->bits())
            ASSERT_EQ(pixel, 0u);
    }
}

TEST(Contour, BuilderChoiceWavesAndStep)
{
    EXPECT_TRUE(uses_one_wave_contour({0, 0, 101, 100}, 10));
    EXPECT_FALSE(uses_one_wave_contour({0, 0, 100, 100}, 10));
    // 100000 x 100000 x 10^2 overflows 32 bits to a small number; it still takes the one-wave builder.
    EXPECT_TRUE(uses_one_wave_contour({0, 0, 100000, 100000}, 10));
    EXPECT_FALSE(uses_one_wave_contour({0, 0, 100000, 100000}, 0));
    const struct {
        int width, waves, step;
    } cases[] = {{3, 5, 85}, {4, 6, 63}, {10, 15, 25}, {1, 2, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(smooth_contour_max_waves(c.width), c.waves);
        EXPECT_EQ(one_wave_contour_step(c.width), c.step);
    }
}

TEST(Contour, SmoothHaloCoversTheDiscOfTheWidth)
{
    // The waves reach every pixel of the disc; nothing beyond the width takes alpha.
    const ArgbImage source = image_with(1, 1, {{0, 0, 255}});
    const auto contour = create_contour_smooth(source, {0, 0, 1, 1}, 0.0f, kRed, 3, 255, 255);
    for (int oy = 0; oy < 7; ++oy)
        for (int ox = 0; ox < 7; ++ox) {
            const int d2 = (ox - 3) * (ox - 3) + (oy - 3) * (oy - 3);
            ASSERT_EQ(alpha_at(*contour, ox, oy) != 0, d2 >= 1 && d2 <= 9) << ox << ',' << oy;
        }
}

TEST(Contour, WidthsOutsideTheirRangeAreHeldAtItsEnds)
{
    const ArgbImage source = image_with(1, 1, {{0, 0, 255}});
    EXPECT_EQ(create_contour_smooth(source, {0, 0, 1, 1}, 0.0f, kRed, -5, 255, 255)->width(), 1);
    EXPECT_EQ(create_contour_plain(source, {0, 0, 1, 1}, 0.0f, kRed, 100000, 255, 255, 1)->width(),
              1 + 2 * kMaxContourWidth);
    // An inverted area is an empty one.
    EXPECT_EQ(create_contour_plain(source, {3, 3, 1, 1}, 0.0f, kRed, 2, 255, 255, 1)->width(), 4);
}

TEST(Contour, TrueAlphaDividesByTheFactorPlusOne)
{
    const ArgbImage source = image_with(2, 1, {{0, 0, 101}, {1, 0, 255}});
    EXPECT_EQ(pixel_alpha_orig(source, 0, 0, 0.0f), 101.0f);
    EXPECT_EQ(pixel_alpha_orig(source, 0, 0, 1.0f), 50.5f);
    EXPECT_EQ(pixel_alpha_orig_i(source, 0, 0, 1.0f), 51);
    EXPECT_EQ(pixel_alpha_orig(source, 1, 0, -0.5f), 255.0f);  // 510, held at 255
    EXPECT_EQ(pixel_alpha_orig(source, 5, 0, 0.0f), 0.0f);     // outside the image
    const kovra::testing::LogCapture log;
    EXPECT_EQ(pixel_alpha_orig(source, 0, 0, -1.0f), 101.0f);
    EXPECT_EQ(log.text(), "EXPECT: image_alpha_k + 1 > 0\n");
}

TEST(Contour, ParamsComeFromTheCommonSkinWithDefaults)
{
    testing::FakeSkinAttributes common;
    common.values = {{"menu/game/contour_params/@color", "10;20"},
                     {"menu/game/contour_params/@width", "4.7"},
                     {"menu/game/contour_params/@alpha_1", "30"},
                     {"menu/game/contour_params/@smooth", "true"}};
    const testing::SkinAttributesScope skins(nullptr, &common);
    ContourParams params;
    read_contour_params(params, "menu/game/contour_params");
    EXPECT_EQ(params, (ContourParams{{10, 20, 0}, 4, 255, 30, true}));
    ContourParams defaults;
    read_contour_params(defaults, "menu/none/element_contour_params");
    EXPECT_EQ(defaults, ContourParams{});
}

}  // namespace
}  // namespace kovra::game::core
