/*
 * Checks the image operations behind the lighting pixel by pixel: clipping a picture to the
 * screen, inverting a darkening image, applying it at a given intensity, and clearing a veil's
 * alpha under a torch's light. The tests build small images from written-out pixels, run an
 * operation and compare the result or the logged expectations. The inverse from
 * make_inverted_image is an input of apply_darkening, which needs it for intensities between 0 and
 * 1. Darkening and torch change their first image in place, so each table case starts from a new
 * one. The store's values must be loaded first, as the torch's threshold comes from them.
 */
#include "gui/view/lighting_image_ops.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"
#include "gui/testing/test_images.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

// Copies the pixels out row by row, so a result can be compared with a plain list.
std::vector<std::uint32_t> pixels(Tulo::MemoryImage& image)
{
    const std::uint32_t* bits = image.GetBits();
    return {bits, bits + image.GetWidth() * image.GetHeight()};
}

class LightingImageOps : public ::testing::Test {
protected:
    // The threshold's default (30) comes with the store's values.
    void SetUp() override { (void)corvel::application_config().load_values(); }
};

TEST_F(LightingImageOps, ClipRectKeepsTheVisiblePart)
{
    const auto screen = kovra::testing::image_of(800, 600, std::vector<std::uint32_t>(800 * 600));
    // The part is x, y, width and height within the picture. At x = -30 the first 30 columns are
    // cut and 70 remain; at 750 only 800 - 750 = 50 fit. A picture wholly outside gets a size of
    // 0, not a negative one.
    const struct {
        int x, y;
        Tulo::Rect part;
        int px, py;
    } cases[] = {
        {-30, 50, {30, 0, 70, 100}, 0, 50},
        {750, 580, {0, 0, 50, 20}, 750, 580},
        {-200, 10, {200, 0, 0, 100}, 0, 10},
        {900, -900, {0, 900, 0, 0}, 900, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        math::Point2<int> position{c.x, c.y};
        // clip_rect also moves position to where the visible part begins, so the position is
        // checked after the call.
        EXPECT_EQ(clip_rect(position, {100, 100}, *screen), c.part);
        EXPECT_EQ(position, math::Point2<int>(c.px, c.py));
    }
}

TEST_F(LightingImageOps, DarkeningByIntensity)
{
    const std::vector<std::uint32_t> dark = {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu};
    const auto darkening = kovra::testing::image_of(3, 1, dark);
    const auto inverted = make_inverted_image(*darkening);
    EXPECT_EQ(pixels(*inverted), (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFF7F7F7Fu, 0xFF000000u}));

    // At 2.0 the darkening is scaled by 127 / 255, so 0x80 becomes 63 or 0x3F. At 0.5 the inverse
    // is added at alpha 127: black rises to 127, and grey 128 gains 63 to reach 0xBF. Except at
    // 0.0, nothing of the old lighting colour remains.
    const struct {
        float intensity;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {0.0f, {0xFF102030u, 0xFF102030u, 0xFF102030u}},  // untouched
        {1.0f, dark},                                       // a copy
        {2.0f, {0xFF000000u, 0xFF3F3F3Fu, 0xFF7F7F7Fu}},    // grey 127
        {0.5f, {0xFF7F7F7Fu, 0xFFBFBFBFu, 0xFFFFFFFFu}},    // plus the inverse at alpha 127
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        const auto lighting = kovra::testing::image_of(3, 1, {0xFF102030u, 0xFF102030u, 0xFF102030u});
        apply_darkening(*lighting, *darkening, inverted.get(), c.intensity, true, false);
        // The image blits' tinting and blending each round down, by up to two levels together.
        const auto got = pixels(*lighting);
        // The channels are compared one by one, alpha included, as a tolerance on the packed
        // number would mean nothing for the upper channels.
        for (std::size_t i = 0; i < got.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                EXPECT_NEAR(static_cast<int>((got[i] >> shift) & 0xFF), static_cast<int>((c.expected[i] >> shift) & 0xFF), 2)
                    << i << " shift " << shift;
    }
}

TEST_F(LightingImageOps, DarkeningRefusesOtherSizesAndGoesOnWithoutTheInverse)
{
    const auto lighting = kovra::testing::image_of(2, 1, {0xFFFFFFFFu, 0xFFFFFFFFu});
    const auto small = kovra::testing::image_of(1, 1, {0xFF000000u});
    const kovra::testing::LogCapture log;
    // The size check comes first: the image stays as it was and the null inverse is not logged,
    // which is why the count further down is still 1.
    apply_darkening(*lighting, *small, nullptr, 1.0f, true, false);
    EXPECT_EQ(log.expectations("image_size(lighting) == image_size(darkening)"), 1);
    EXPECT_EQ(pixels(*lighting), (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu}));

    const auto darkening = kovra::testing::image_of(2, 1, {0xFF000000u, 0xFF000000u});
    // An intensity of 0.25 needs the inverse. Without it the darkening is still copied in, so the
    // result is plain black and not a lightened one.
    apply_darkening(*lighting, *darkening, nullptr, 0.25f, true, false);
    EXPECT_EQ(log.expectations("(&darkening_invert) != 0"), 1);
    EXPECT_EQ(pixels(*lighting), (std::vector<std::uint32_t>{0xFF000000u, 0xFF000000u}));
}

TEST_F(LightingImageOps, InvertedImagesAreOpaque)
{
    // The second pixel is fully transparent: its colour is inverted, but its alpha becomes 0xFF
    // instead of being kept or inverted.
    const auto source = kovra::testing::image_of(2, 1, {0xFFFFFFFFu, 0x00FF0000u});
    // Starts without a size and takes the source's; the same object comes back, so a caller can
    // reuse one image.
    auto into = std::make_shared<Tulo::MemoryImage>(nullptr);
    const auto inverted = make_inverted_image(*source, into);
    EXPECT_EQ(inverted, into);
    EXPECT_EQ(pixels(*inverted), (std::vector<std::uint32_t>{0xFF000000u, 0xFF00FFFFu}));
}

TEST_F(LightingImageOps, TorchClearsTheVeilUnderBrightLightPixels)
{
    // Light pixels with sums 89 (mean 29) and 90 (mean 30), then white and black.
    const auto light = kovra::testing::image_of(2, 2, {0xFF1E1E1Du, 0xFF1E1E1Eu, 0xFFFFFFFFu, 0xFF000000u});
    // A mean of 30 or more clears the veil's alpha and leaves its colour. At (0, 0) that happens
    // under the light's second and third pixels, while the one with mean 29 clears nothing. At
    // (-1, -1) only the black pixel overlaps: nothing changes, yet the change is announced,
    // because overlap alone decides that.
    const struct {
        int x, y;
        std::vector<std::uint32_t> expected;
        bool notified;
    } cases[] = {
        {0, 0, {0xE0102030u, 0x00102030u, 0xE0102030u, 0x00102030u, 0xE0102030u, 0xE0102030u}, true},
        {1, 1, {0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0x00102030u}, true},
        {2, 2, {0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u}, false},
        {-1, -1, {0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u}, true},
        {-2, 0, {0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u}, false},
        {0, -5, {0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u}, false},
        {3, 0, {0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u, 0xE0102030u}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const auto veil = kovra::testing::image_of(3, 2, std::vector<std::uint32_t>(6, 0xE0102030u));
        // Building the image may already have moved the counter, so only the difference across the
        // call is compared.
        const auto changes = veil->GetChangeCount();
        apply_torch_to_alpha(*veil, *light, {c.x, c.y});
        EXPECT_EQ(pixels(*veil), c.expected);
        EXPECT_EQ(veil->GetChangeCount() - changes, c.notified ? 1u : 0u);
    }
}

}  // namespace
}  // namespace kovra::game::gui
