// The demo level drawn headless through the display's 3D device and through its software roads,
// each compared with its reference picture beside this test, and the two roads with each other.
// Regenerate the references on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='LevelScene*'

#include "gui/tools/headless_screen.h"
#include "gui/tools/level_scene.h"

#include "base/config_store.h"
#include "base/testing/log_capture.h"
#include "framework/image/graphics.h"
#include "framework/image_files/image_lib.h"
#include "framework/surface/dd_image.h"
#include "framework/testing/reference_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kovra::game::gui::demo {
namespace {

constexpr int kFrames = 30;  // half a second of play: animations have moved on

std::vector<std::uint32_t> draw_level(bool software)
{
    (void)corvel::application_config().load_values();
    HeadlessScreen screen(software);
    EXPECT_EQ(screen.is_3d(), !software);
    LevelScene scene(default_level_scene_options());
    scene.build_caches();
    Tulo::Graphics g(&screen.frame());
    for (int frame = 0; frame < kFrames; ++frame) {
        scene.update(1.0f / 60.0f);
        draw_level_frame(scene, g);
    }
    return screen.pixels();
}

ImageLib::Image as_image(const std::vector<std::uint32_t>& pixels)
{
    ImageLib::Image image(HeadlessScreen::width, HeadlessScreen::height);
    std::copy(pixels.begin(), pixels.end(), image.bits.get());
    // Only the colour is compared: the frame's alpha is the display's business.
    for (std::size_t i = 0; i < image.PixelCount(); ++i)
        image.bits[i] |= 0xFF000000u;
    return image;
}

std::string reference(const char* name) { return std::string(KOVRA_GUI_SOURCE_DIR) + "/view/tests/reference/" + name; }

TEST(LevelScene, TheDemoLevelMatchesItsPictureThroughBothRoadsAndTheRoadsAgree)
{
    const auto device = draw_level(false);
    const auto software = draw_level(true);
    ASSERT_EQ(device.size(), static_cast<std::size_t>(HeadlessScreen::width * HeadlessScreen::height));
    ASSERT_EQ(software.size(), device.size());
    // Something of the level is drawn: not a black frame.
    EXPECT_GT(std::count_if(device.begin(), device.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }),
              static_cast<long>(device.size() / 2));

    // The 3D device places objects at sub-pixel positions and filters; the software roads draw at
    // whole pixels: they agree but for edges.
    std::size_t off = 0;
    for (std::size_t i = 0; i < device.size(); ++i)
        off += Tulo::testing::ChannelDifference(device[i] | 0xFF000000u, software[i] | 0xFF000000u) > 48 ? 1 : 0;
    EXPECT_LE(off * 50, device.size()) << off << " pixels differ between the roads";

    {
        SCOPED_TRACE("3D device");
        Tulo::testing::ExpectMatchesReference(as_image(device), reference("level_forest_3d.png"));
    }
    {
        SCOPED_TRACE("software");
        Tulo::testing::ExpectMatchesReference(as_image(software), reference("level_forest_software.png"));
    }
}

}  // namespace
}  // namespace kovra::game::gui::demo
