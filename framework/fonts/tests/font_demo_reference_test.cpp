// The font demo's picture (image fonts rendered by the build from DejaVu, and the system font)
// compared with the reference picture beside this test, within a small tolerance for FreeType's
// anti-aliasing. Regenerate it on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/framework/framework_tests --gtest_filter='FontDemoReference*'

#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "framework/tools/font_demo_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const std::string kReference = std::string(KOVRA_FRAMEWORK_SOURCE_DIR) + "/fonts/tests/reference/font_demo.png";

int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

TEST(FontDemoReference, MatchesThePicture)
{
    std::string error;
    const auto image = Tulo::DrawFontDemoScene(KOVRA_BUILD_DATA_DIR, error);
    ASSERT_TRUE(image) << error;
    ImageLib::Image drawn(image->GetWidth(), image->GetHeight());
    std::copy_n(image->GetBits(), drawn.PixelCount(), drawn.bits.get());
    if (std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES")) {
        ASSERT_TRUE(ImageLib::SavePng(kReference, drawn));
        GTEST_SKIP() << "wrote " << kReference;
    }
    const auto reference = ImageLib::ReadPng(kReference);
    ASSERT_TRUE(reference) << kReference;
    ASSERT_EQ(reference->width, drawn.width);
    ASSERT_EQ(reference->height, drawn.height);
    std::size_t off = 0;
    int worst = 0;
    for (std::size_t i = 0; i < drawn.PixelCount(); ++i) {
        const int d = ChannelDifference(drawn.bits[i], reference->bits[i]);
        worst = std::max(worst, d);
        off += d > 8 ? 1 : 0;
    }
    // At most one pixel in 200 may differ by more than 8 steps in a channel.
    EXPECT_LE(off * 200, drawn.PixelCount()) << off << " pixels differ, the worst by " << worst;
}

}  // namespace
