/*
 * Runs create_image over small pictures and compares the pixels it produces with values worked out
 * by hand. The tests mostly go through adjusted(), which sets the parameters, has a new
 * destination made and returns its pixels. The last test uses plain_adjusted() in place of
 * hand-made values; it repeats the arithmetic one pixel at a time, so a change to the order or
 * rounding of the steps has to be made there too. Pixels are 0xAARRGGBB, and fractions are cut
 * off, not rounded.
 */
#include "gui/view/colour_adjustment.h"

#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"
#include "gui/testing/test_images.h"
#include "logic/geometry/position_drawing_params.h"

#include <gtest/gtest.h>

#include <functional>

namespace kovra::game::gui {
namespace {

using logic::PositionDrawingParams;

// The coordinates default to an empty region, which stands for the whole image. The pixels are
// copied out because the destination dies with this call.
std::vector<std::uint32_t> adjusted(Tulo::MemoryImage& source, const std::function<void(PositionDrawingParams&)>& set,
                                    int x0 = 0, int y0 = 0, int x1 = 0, int y1 = 0)
{
    PositionDrawingParams params;
    set(params);
    std::shared_ptr<Tulo::MemoryImage> destination;
    create_image(destination, x0, y0, x1, y1, source, params);
    const std::uint32_t* bits = destination->GetBits();
    return {bits, bits + destination->GetWidth() * destination->GetHeight()};
}

TEST(ColourAdjustment, EachAdjustmentOnItsOwn)
{
    const auto source = kovra::testing::image_of(4, 1, {0xFF336699u, 0x80FF0000u, 0x00FFFFFFu, 0xC0808080u});
    // Worked for the first pixel, 51, 102, 153: hue 1 gives red (102 + 153) / 2 = 127.5, cut to
    // 0x7F; brightness 0.5 adds 127.5, so red becomes 178 and blue, at 280.5, stops at 255;
    // saturation -1 leaves the mean, 102, in each channel. Alpha is multiplied by 1 + p.alpha, so
    // a transparent pixel stays transparent even at +1.
    const struct {
        const char* name;
        std::function<void(PositionDrawingParams&)> set;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"nothing", [](PositionDrawingParams&) {}, {0xFF336699u, 0x80FF0000u, 0x00FFFFFFu, 0xC0808080u}},
        // Each channel becomes the mean of the other two.
        {"hue 1", [](PositionDrawingParams& p) { p.hue = 1; }, {0xFF7F664Cu, 0x80007F7Fu, 0x00FFFFFFu, 0xC0808080u}},
        {"hue -1", [](PositionDrawingParams& p) { p.hue = -1; }, {0xFF7F664Cu, 0x80007F7Fu, 0x00FFFFFFu, 0xC0808080u}},
        // Red takes green, green blue, blue red; and the other way round.
        {"hue 4/3", [](PositionDrawingParams& p) { p.hue = 4.0f / 3.0f; }, {0xFF669933u, 0x800000FFu, 0x00FFFFFFu, 0xC0808080u}},
        {"hue 2/3", [](PositionDrawingParams& p) { p.hue = 2.0f / 3.0f; }, {0xFF993366u, 0x8000FF00u, 0x00FFFFFFu, 0xC0808080u}},
        {"brightness -1", [](PositionDrawingParams& p) { p.brightness = -1; }, {0xFF000000u, 0x80000000u, 0x00000000u, 0xC0000000u}},
        {"brightness 0.5", [](PositionDrawingParams& p) { p.brightness = 0.5f; }, {0xFFB2E5FFu, 0x80FF7F7Fu, 0x00FFFFFFu, 0xC0FFFFFFu}},
        {"saturation -1", [](PositionDrawingParams& p) { p.saturation = -1; }, {0xFF666666u, 0x80555555u, 0x00FFFFFFu, 0xC0808080u}},
        {"alpha -1", [](PositionDrawingParams& p) { p.alpha = -1; }, {0x00336699u, 0x00FF0000u, 0x00FFFFFFu, 0x00808080u}},
        {"alpha +1", [](PositionDrawingParams& p) { p.alpha = 1; }, {0xFF336699u, 0xFFFF0000u, 0x00FFFFFFu, 0xFF808080u}},
        {"mirror", [](PositionDrawingParams& p) { p.flip_horizontal = true; }, {0xC0808080u, 0x00FFFFFFu, 0x80FF0000u, 0xFF336699u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(adjusted(*source, c.set), c.expected);
    }
}

TEST(ColourAdjustment, ColourisingMapsGreysOntoTheColour)
{
    const auto greys = kovra::testing::image_of(4, 1, {0xFF000000u, 0xFF7F8080u, 0xFFFFFFFFu, 0x40404040u});
    const auto result = adjusted(*greys, [](PositionDrawingParams& p) {
        p.tint = true;
        p.tint_color = {40, 140, 220};
    });
    // Black stays black, a grey of 127.67 lies just above the colour, white stays white.
    EXPECT_EQ(result[0], 0xFF000000u);
    // The mean is 0.17 above the middle, so each channel moves about 0.0013 of the way to 255: 40
    // becomes 40.28 and is cut back to 40.
    EXPECT_EQ(result[1], 0xFF288CDCu);
    EXPECT_EQ(result[2], 0xFFFFFFFFu);
    EXPECT_EQ(result[3], 0x4014466Eu);  // a quarter grey: half the colour
}

TEST(ColourAdjustment, ContrastSpreadsAroundTheImagesMean)
{
    const auto source = kovra::testing::image_of(2, 1, {0xFF404040u, 0xFFC0C0C0u});  // mean 128
    const auto result = adjusted(*source, [](PositionDrawingParams& p) { p.contrast = 0.5f; });
    // 64 + 0.5 * (64 - 128) = 32, and 192 + 0.5 * (192 - 128) = 224.
    EXPECT_EQ(result, (std::vector<std::uint32_t>{0xFF202020u, 0xFFE0E0E0u}));
}

TEST(ColourAdjustment, RegionsAndMirroringUseTheWholeImage)
{
    const auto source = kovra::testing::image_of(5, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Column x reads column 4 - x of the whole image, whatever the region is.
    const auto mirror = [](PositionDrawingParams& p) {
        p.flip_horizontal = true;
        p.flip_vertical = true;
    };
    // Columns 1 and 2 of both rows take columns 3 and 2 of the other row; the rest is copied.
    EXPECT_EQ(adjusted(*source, mirror, 1, 0, 3, 2), (std::vector<std::uint32_t>{1, 9, 8, 4, 5, 6, 4, 3, 9, 10}));
    // An empty region is the whole image; one reaching past it is cut to it.
    EXPECT_EQ(adjusted(*source, mirror, 3, 0, 3, 2), (std::vector<std::uint32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // Cut to columns 3 and 4, which read columns 1 and 0 of the other row: the top row ends in 7,
    // 6.
    EXPECT_EQ(adjusted(*source, mirror, 3, -4, 99, 99), (std::vector<std::uint32_t>{1, 2, 3, 7, 6, 6, 7, 8, 2, 1}));
}

TEST(ColourAdjustment, OddSizesAndAForeignDestination)
{
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 7}, {1, 9}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const auto source = kovra::testing::image_of(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), 0xFF804020u));
        // Contrast works from the image's mean, and the 0 x 0 picture has no pixels to take one
        // from. Only the size of the result is checked.
        const auto result = adjusted(*source, [](PositionDrawingParams& p) {
            p.flip_horizontal = p.flip_vertical = true;
            p.contrast = 1;
            p.hue = 0.3f;
        });
        EXPECT_EQ(result.size(), static_cast<std::size_t>(w * h));
    }
    const auto source = kovra::testing::image_of(2, 2, {1, 2, 3, 4});
    auto smaller = kovra::testing::image_of(1, 1, {7});
    const kovra::testing::LogCapture log;
    // An existing destination of another size is neither resized nor written: the mismatch is
    // logged and its pixel stays 7.
    create_image(smaller, 0, 0, 2, 2, *source, PositionDrawingParams());
    EXPECT_EQ(log.expectations("image_size(destination) == image_size(source)"), 1);
    EXPECT_EQ(smaller->GetBits()[0], 7u);
}

TEST(ColourAdjustment, NumbersThatAreNoNumbersGiveZeroChannels)
{
    const auto source = kovra::testing::image_of(1, 1, {0xFF808080u});
    const auto result = adjusted(*source, [](PositionDrawingParams& p) {
        p.brightness = std::numeric_limits<float>::quiet_NaN();
        p.alpha = std::numeric_limits<float>::infinity();
    });
    EXPECT_EQ(result[0], 0xFF000000u);
}

// The order of the comparisons decides what NaN gives: it fails v > 0 and becomes 0. Let through,
// it would reach a cast to an integer, which is undefined for NaN.
float plain_clamp(float v)
{
    return v > 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f;
}

// One pixel as the adjustments read, step by step, for comparison with the row loops.
std::uint32_t plain_adjusted(std::uint32_t p, const PositionDrawingParams& params, float mean)
{
    // A negative hue is moved up by 2, once: -1 becomes 1, so h = 1.5. Hue 0 gives h = 3, 2/3
    // gives 2 and 4/3 gives 1.
    const float shifted = params.hue < 0.0f ? params.hue + 2.0f : params.hue;
    const float h = 3.0f - 1.5f * shifted;
    // Row i holds the shares of red, green and blue in output channel i. Each row adds up to 1,
    // which leaves greys unchanged, and neighbouring branches agree where they meet, at h = 1 and
    // h = 2.
    float m[3][3];
    if (h <= 1.0f) {
        const float x[3][3] = {{1 - h, h, 0}, {0, 1 - h, h}, {h, 0, 1 - h}};
        std::copy(&x[0][0], &x[0][0] + 9, &m[0][0]);
    } else if (h <= 2.0f) {
        const float u = h - 1.0f;
        const float x[3][3] = {{0, 1 - u, u}, {u, 0, 1 - u}, {1 - u, u, 0}};
        std::copy(&x[0][0], &x[0][0] + 9, &m[0][0]);
    } else {
        const float w = h - 2.0f;
        const float x[3][3] = {{w, 0, 1 - w}, {1 - w, w, 0}, {0, 1 - w, w}};
        std::copy(&x[0][0], &x[0][0] + 9, &m[0][0]);
    }
    const float a = static_cast<float>(p >> 24), r = static_cast<float>((p >> 16) & 0xFF),
                g = static_cast<float>((p >> 8) & 0xFF), b = static_cast<float>(p & 0xFF);
    float c[3];
    for (int i = 0; i < 3; ++i) {
        const float colour = static_cast<float>(params.tint_color[static_cast<std::size_t>(i)]);
        // Colourising replaces the hue step: only the pixel's mean counts, leading from black
        // through the colour at 127.5 to white.
        if (params.tint) {
            const float l = (r + g + b) / 3.0f;
            c[i] = l < 127.5f ? colour * (l / 127.5f) : colour * (1.0f - (l - 127.5f) / 127.5f) + 255.0f * ((l - 127.5f) / 127.5f);
        } else {
            // The sum runs red, green, blue. The comparison is exact, and another order can round
            // differently and change a byte.
            const float rm = r * m[i][0];
            const float gm = g * m[i][1];
            const float bm = b * m[i][2];
            c[i] = rm + gm + bm;
        }
        // Only the top is cut here; a channel below 0 goes on to the next step as a negative
        // number.
        c[i] = std::min(c[i] + 255.0f * params.brightness, 255.0f);
        if (params.contrast != 0.0f) {
            // `mean` belongs to the source picture, before hue and brightness.
            const float spread = params.contrast * (c[i] - mean);
            c[i] = plain_clamp(c[i] + spread);
        }
    }
    const float l = (c[0] + c[1] + c[2]) / 3.0f;
    std::uint32_t out = static_cast<std::uint32_t>(plain_clamp((params.alpha + 1.0f) * a)) << 24;
    for (int i = 0; i < 3; ++i) {
        const float spread = (params.saturation + 1.0f) * (c[i] - l);
        out |= static_cast<std::uint32_t>(plain_clamp(l + spread)) << (16 - 8 * i);
    }
    return out;
}

// The row loops over a seeded noise picture, every combination of colourising, contrast and
// mirroring with odd values of the rest, against the plain per-pixel steps.
TEST(ColourAdjustment, RowsGiveThePlainStepsPixelForPixel)
{
    constexpr int kWidth = 37, kHeight = 5;
    std::vector<std::uint32_t> noise(kWidth * kHeight);
    std::uint32_t state = 99;
    for (auto& p : noise) {
        // Unsigned overflow wraps by definition, so the seed gives the same noise on each run.
        state = state * 1664525u + 1013904223u;
        p = state;
    }
    const auto source = kovra::testing::image_of(kWidth, kHeight, noise);
    const auto means = colour_means(*source);
    const float mean = (means[0] + means[1] + means[2]) / 3.0f;
    // The three low bits are the switches: variant 5, binary 101, colourises and mirrors without
    // contrast.
    for (int variant = 0; variant < 8; ++variant) {
        SCOPED_TRACE(variant);
        PositionDrawingParams params;
        params.tint = (variant & 1) != 0;
        params.tint_color = {37, 201, 99};
        params.contrast = (variant & 2) != 0 ? 0.37f : 0.0f;
        params.flip_horizontal = (variant & 4) != 0;
        // Only the even variants use the hue, as colourising skips it. Their 0.77, -0.03, -0.83
        // and -1.63 give h of about 1.85, 0.05, 1.25 and 2.45, which reaches all three branches.
        params.hue = 0.77f - 0.4f * static_cast<float>(variant);
        params.brightness = 0.13f - 0.05f * static_cast<float>(variant);
        params.saturation = -0.61f + 0.3f * static_cast<float>(variant);
        params.alpha = -0.3f + 0.1f * static_cast<float>(variant);
        const auto got = adjusted(*source, [&](PositionDrawingParams& p) { p = params; });
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int sx = params.flip_horizontal ? kWidth - 1 - x : x;
                ASSERT_EQ(got[static_cast<std::size_t>(y * kWidth + x)],
                          plain_adjusted(noise[static_cast<std::size_t>(y * kWidth + sx)], params, mean))
                    << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace kovra::game::gui
