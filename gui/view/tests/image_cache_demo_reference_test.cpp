// The image cache demo's and the effects demo's pictures compared with the references beside this
// test. Regenerate them on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='ImageCacheDemo*:EffectsDemo*'

#include "gui/tools/effects_demo_scene.h"
#include "gui/tools/image_cache_demo_scene.h"

#include "gui/testing/reference_image.h"
#include "base/config/config_store.h"

#include <gtest/gtest.h>

namespace {

void expect_reference(const char* name, const std::shared_ptr<Tulo::MemoryImage>& picture)
{
    kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/view/tests/reference", name, picture);
}

TEST(ImageCacheDemo, PicturesMatchTheReferences)
{
    (void)kovra::corvel::application_config().load_values();
    expect_reference("image_caches.png", kovra::game::gui::demo::draw_image_cache_demo());
    expect_reference("game_library.png", kovra::game::gui::demo::draw_game_lib_demo());
    expect_reference("object_images.png", kovra::game::gui::demo::draw_object_images_demo());
}

TEST(EffectsDemo, StarsMidFlightMatchTheReference)
{
    (void)kovra::corvel::application_config().load_values();
    expect_reference("effects.png", kovra::game::gui::demo::draw_effects_demo());
}

}  // namespace
