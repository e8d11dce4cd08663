// The image cache demo's picture compared with the reference beside this test. Regenerate it on
// purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='ImageCacheDemo*'

#include "gui/tools/image_cache_demo_scene.h"

#include "base/config_store.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/testing/png_reading.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ImageCacheDemo, PictureMatchesTheReference)
{
    (void)kovra::corvel::application_config().load_values();
    const auto picture = kovra::game::gui::demo::draw_image_cache_demo();
    const int w = picture->GetWidth(), h = picture->GetHeight();
    const std::uint32_t* bits = picture->GetBits();
    const std::vector<std::uint32_t> pixels(bits, bits + w * h);
    ASSERT_TRUE(Tulo::SavePng("image_caches.png", picture->GetBits(), w, h));  // for a look
    const std::string reference = std::string(KOVRA_GUI_SOURCE_DIR) + "/view/tests/reference/image_caches.png";
    if (std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES")) {
        ASSERT_TRUE(Tulo::SavePng(reference, picture->GetBits(), w, h));
        return;
    }
    const auto expected = Tulo::testing::ReadPng(reference);
    ASSERT_EQ(expected.width, w) << reference;
    ASSERT_EQ(expected.height, h);
    const auto difference = Tulo::testing::ComparePictures(pixels, expected.pixels, 2);
    EXPECT_LE(difference.pixels_over, w * h / 200) << "largest difference " << difference.largest;
}
