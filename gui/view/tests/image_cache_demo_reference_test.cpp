// The image cache demo's and the effects demo's pictures compared with the references beside this
// test. Regenerate them on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='ImageCacheDemo*:EffectsDemo*'

#include "gui/tools/effects_demo_scene.h"
#include "gui/tools/image_cache_demo_scene.h"

#include "base/config_store.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/testing/png_reading.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void expect_reference(const char* name, const std::shared_ptr<Tulo::MemoryImage>& picture)
{
    SCOPED_TRACE(name);
    const int w = picture->GetWidth(), h = picture->GetHeight();
    const std::uint32_t* bits = picture->GetBits();
    const std::vector<std::uint32_t> pixels(bits, bits + w * h);
    ASSERT_TRUE(Tulo::SavePng(name, picture->GetBits(), w, h));  // for a look
    const std::string reference = std::string(KOVRA_GUI_SOURCE_DIR) + "/view/tests/reference/" + name;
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

TEST(ImageCacheDemo, PicturesMatchTheReferences)
{
    (void)kovra::corvel::application_config().load_values();
    expect_reference("image_caches.png", kovra::game::gui::demo::draw_image_cache_demo());
    expect_reference("game_library.png", kovra::game::gui::demo::draw_game_lib_demo());
}

TEST(EffectsDemo, StarsMidFlightMatchTheReference)
{
    (void)kovra::corvel::application_config().load_values();
    expect_reference("effects.png", kovra::game::gui::demo::draw_effects_demo());
}

}  // namespace
