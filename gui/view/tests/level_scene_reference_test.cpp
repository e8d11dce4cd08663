// The demo level drawn headless, lit and unlit, through the display's 3D device and through its
// software roads, each compared with its reference picture beside this test, and the two roads
// with each other.
// Regenerate the references on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='LevelScene*'

#include "gui/tools/headless_screen.h"
#include "gui/tools/level_scene.h"

#include "base/config/config_store.h"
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

std::vector<std::uint32_t> draw_level(bool software, bool lit)
{
    (void)corvel::application_config().load_values();
    HeadlessScreen screen(software);
    EXPECT_EQ(screen.is_3d(), !software);
    LevelSceneOptions options = default_level_scene_options();
    options.acceleration_3d = !software;
    options.lighting = lit;
    LevelScene scene(options, screen.display());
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

// The two roads agree but for edges: the 3D device places objects at sub-pixel positions and
// filters, the software roads draw at whole pixels.
std::size_t pixels_apart(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::size_t off = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        off += Tulo::testing::ChannelDifference(a[i] | 0xFF000000u, b[i] | 0xFF000000u) > 48 ? 1 : 0;
    return off;
}

TEST(LevelScene, TheDemoLevelMatchesItsPicturesLitAndUnlitThroughBothRoads)
{
    const struct {
        bool lit;
        const char* device_reference;
        const char* software_reference;
        bool roads_agree;  // the lit roads differ by design: a light map multiplied, or a veil with holes
    } cases[] = {
        {false, "level_forest_3d.png", "level_forest_software.png", true},
        {true, "level_forest_lit_3d.png", "level_forest_lit_software.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lit ? "lit" : "unlit");
        const auto device = draw_level(false, c.lit);
        const auto software = draw_level(true, c.lit);
        ASSERT_EQ(device.size(), static_cast<std::size_t>(HeadlessScreen::width * HeadlessScreen::height));
        ASSERT_EQ(software.size(), device.size());
        // Something of the level is drawn: not a black frame.
        EXPECT_GT(std::count_if(device.begin(), device.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }),
                  static_cast<long>(device.size() / 2));
        if (c.roads_agree) {
            const std::size_t off = pixels_apart(device, software);
            EXPECT_LE(off * 50, device.size()) << off << " pixels differ between the roads";
        }
        {
            SCOPED_TRACE("3D device");
            Tulo::testing::ExpectMatchesReference(as_image(device), reference(c.device_reference));
        }
        {
            SCOPED_TRACE("software");
            Tulo::testing::ExpectMatchesReference(as_image(software), reference(c.software_reference));
        }
    }
}

}  // namespace
}  // namespace kovra::game::gui::demo
