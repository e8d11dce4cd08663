// The demo level with a picture its object data names taken away: it still loads, the rest of it
// is drawn, and one line names the object and the file.

#include "gui/tools/headless_screen.h"
#include "gui/tools/level_scene.h"

#include "base/config_store.h"
#include "base/testing/log_capture.h"
#include "framework/image/graphics.h"
#include "framework/surface/dd_image.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kovra::game::gui::demo {
namespace {

namespace fs = std::filesystem;

// A copy of the level texts in which the object data names another picture file.
void rename_picture(const fs::path& objs_file, const std::string& from, const std::string& to)
{
    std::stringstream text;
    text << std::ifstream(objs_file).rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    std::ofstream(objs_file) << s;
}

TEST(LevelScene, AMissingPictureIsOneLineNamingTheObjectAndTheFileAndTheRestIsDrawn)
{
    const platform::testing::TempDir dir;
    LevelSceneOptions options = default_level_scene_options();
    fs::copy(options.source_data / "logic", dir.path() / "logic", fs::copy_options::recursive);
    rename_picture(dir.path() / "logic" / "levels" / "forest_objs.xml", "forest/front.png", "forest/no_front.png");
    options.source_data = dir.path();
    options.lighting = false;

    (void)corvel::application_config().load_values();
    HeadlessScreen screen(true);
    const kovra::testing::LogCapture log;
    LevelScene scene(options);
    scene.build_caches();
    Tulo::Graphics g(&screen.frame());
    for (int frame = 0; frame < 5; ++frame) {
        scene.update(1.0f / 60.0f);
        draw_level_frame(scene, g);
    }
    EXPECT_EQ(log.count("no_front.png"), 1) << log.text();
    EXPECT_EQ(log.count("object \"hut_front\""), 1) << log.text();
    EXPECT_EQ(log.count("EXPECT:"), 1) << log.text();  // nothing else goes wrong, frame after frame
    const auto pixels = screen.pixels();
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }),
              static_cast<long>(pixels.size() / 2));
}

}  // namespace
}  // namespace kovra::game::gui::demo
