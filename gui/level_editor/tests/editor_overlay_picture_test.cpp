// The level editor's overlay over the demo level, against its reference picture: the room's
// places as squares, the lamp's place selected with its texture quad, the place count and the
// plane counter. Regenerate the reference on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='EditorOverlayPicture*'

#include "framework/image_files/image_lib.h"
#include "framework/testing/reference_image.h"
#include "gui/tools/level_editor_demo_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kovra::game::gui {
namespace {

TEST(EditorOverlayPicture, TextureModeOnTheRoomMatchesItsPicture)
{
    const auto pixels = demo::draw_level_editor_demo({});
    ASSERT_EQ(pixels.size(), 1024u * 768u);
    ImageLib::Image image(1024, 768);
    std::copy(pixels.begin(), pixels.end(), image.bits.get());
    for (std::size_t i = 0; i < image.PixelCount(); ++i)
        image.bits[i] |= 0xFF000000u;  // the colour is compared, not the frame's alpha
    Tulo::testing::ExpectMatchesReference(
        image, std::string(KOVRA_GUI_SOURCE_DIR) + "/level_editor/tests/reference/editor_overlay_room.png");
}

}  // namespace
}  // namespace kovra::game::gui
