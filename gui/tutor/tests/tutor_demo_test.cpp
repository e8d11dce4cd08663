// The tutorial's look drawn from the demo data: the dark overlay with the lesson's window cut
// out and a tooltip mirrored to point into it, compared with its reference picture.
#include "gui/tools/tutor_demo_scene.h"

#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

TEST(TutorDemo, DarkOverlayWithACutOutAndAMirroredPointerTooltip)
{
    std::string error;
    std::shared_ptr<Tulo::MemoryImage> picture = demo::draw_tutor_demo(KOVRA_GUI_BUILT_DATA_DIR, error);
    ASSERT_NE(picture, nullptr) << error;
    // Under the middle of the window the scene shows undimmed: the lantern's own colour.
    EXPECT_EQ(picture->GetBits()[60 * picture->GetWidth() + 70], 0xFFF2C040u);
    kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/tutor/tests/reference", "tutor_tooltip.png",
                                     picture);
}

}  // namespace
}  // namespace kovra::game::gui
