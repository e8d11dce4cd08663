// The field demo's pictures (a waving ghost with its life bar, the fairy with a tooltip) compared
// with the references beside this test. Regenerate them on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='FieldDemo*'

#include "gui/tools/field_demo_scene.h"

#include "base/config/config_store.h"
#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

namespace {

void expect_field_reference(const char* name, const std::shared_ptr<Tulo::MemoryImage>& picture)
{
    ASSERT_TRUE(picture) << "the demo data cannot be read";
    kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/view/tests/reference", name, picture);
}

TEST(FieldDemo, AGhostWavesOverTheFieldAsInTheReference)
{
    (void)kovra::corvel::application_config().load_values();
    using namespace kovra::game::gui::demo;
    expect_field_reference("ghost_wave.png", draw_ghost_wave_demo(default_field_scene_data()));
}

TEST(FieldDemo, TheFairyWithATooltipAsInTheReference)
{
    (void)kovra::corvel::application_config().load_values();
    using namespace kovra::game::gui::demo;
    expect_field_reference("fairy_tooltip.png", draw_fairy_tooltip_demo(default_field_scene_data()));
}

}  // namespace
