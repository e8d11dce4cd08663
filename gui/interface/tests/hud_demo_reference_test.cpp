// The in-game interface over the demo level in two play modes, compared with the references
// beside this test. Regenerate them on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='HudDemo*'

#include "gui/tools/hud_demo_scene.h"

#include "base/config/config_store.h"
#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

namespace {

TEST(HudDemo, TheInterfaceInTwoPlayModesMatchesTheReferences)
{
    (void)kovra::corvel::application_config().load_values();
    const std::string folder = std::string(KOVRA_GUI_SOURCE_DIR) + "/interface/tests/reference";
    kovra::testing::expect_reference(folder, "hud_by_title.png", kovra::game::gui::demo::draw_hud_demo("by_title"));
    kovra::testing::expect_reference(folder, "hud_search_differences.png",
                                     kovra::game::gui::demo::draw_hud_demo("search_differences"));
}

}  // namespace
