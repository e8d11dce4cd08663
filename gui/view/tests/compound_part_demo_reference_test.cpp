// The compound part demo's picture compared with the reference beside this test. Regenerate it on
// purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='CompoundPartDemo*'

#include "gui/tools/compound_part_demo_scene.h"

#include "base/config/config_store.h"
#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

namespace {

TEST(CompoundPartDemo, PartMidFlightMatchesTheReference)
{
    (void)kovra::corvel::application_config().load_values();
    kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/view/tests/reference", "compound_part.png",
                                     kovra::game::gui::demo::draw_compound_part_demo());
}

}  // namespace
