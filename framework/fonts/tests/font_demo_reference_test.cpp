// The font demo's picture (image fonts rendered by the build from DejaVu, and the system font)
// compared with the reference picture beside this test, within a small tolerance for FreeType's
// anti-aliasing. Regenerate it on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/framework/framework_tests --gtest_filter='FontDemoReference*'

#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "framework/testing/reference_image.h"
#include "framework/tools/font_demo_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const std::string kReference = std::string(KOVRA_FRAMEWORK_SOURCE_DIR) + "/fonts/tests/reference/font_demo.png";

TEST(FontDemoReference, MatchesThePicture)
{
    std::string error;
    const auto image = Tulo::DrawFontDemoScene(KOVRA_BUILD_DATA_DIR, error);
    ASSERT_TRUE(image) << error;
    ImageLib::Image drawn(image->GetWidth(), image->GetHeight());
    std::copy_n(image->GetBits(), drawn.PixelCount(), drawn.bits.get());
    Tulo::testing::ExpectMatchesReference(drawn, kReference);
}

}  // namespace
