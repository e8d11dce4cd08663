/*
 * Draws the scenario demo in English, with the dialogues read from the source tree's data folder,
 * and compares it with a stored picture. If drawing fails the test stops with the error text, as
 * the comparison reads the picture's size and pixels.
 */
#include "gui/testing/reference_image.h"
#include "gui/tools/scenario_demo_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kovra::game::gui {
namespace {

TEST(ScenarioDemo, TheScenarioScreenShowsItsPictureCaptionAndButtonAsTheReference)
{
    std::string error;
    std::shared_ptr<Tulo::MemoryImage> picture = demo::draw_scenario_demo(
        KOVRA_GUI_BUILT_DATA_DIR, "en", std::string(KOVRA_GUI_SOURCE_DIR) + "/../data/logic/levels/dialogs.xml", error);
    ASSERT_TRUE(picture) << error;
    kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/story/tests/reference",
                                     "scenario_cave_entry.png", picture);
}

}  // namespace
}  // namespace kovra::game::gui
