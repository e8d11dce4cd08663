// The demo's brush data files are recorded by the brush effect editor from scripts: a replayed
// session gives the file byte for byte, the build's copy is the replay of its script, and the
// recorded track fits images of other sizes.

#include "gui/brush/brush_data_file.h"
#include "gui/brush/brush_effect.h"
#include "gui/tools/brush_record.h"

#include "base/exception.h"
#include "base/testing/byte_streams.h"
#include "gui/testing/test_images.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;
using kovra::testing::Bytes;

const fs::path source_data = KOVRA_GUI_SOURCE_DATA_DIR;
const fs::path built_data = KOVRA_GUI_BUILT_DATA_DIR;
constexpr const char* demo_track = "Gui/Effects/BrushPushScreenEffect/brush_data";

std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replays the script in a folder of its own with the given editor settings; the saved bytes.
std::string replay(const std::string& properties, const std::string& script)
{
    const platform::testing::TempDir dir;
    fs::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data/properties.xml") << properties;
    std::istringstream lines(script);
    demo::replay_brush_editor(dir.path(), lines);
    return file_bytes(dir.path() / "brush_data.dat");
}

TEST(BrushDemoData, AReplayedSessionIsSavedByteForByte)
{
    constexpr char properties[] = R"(<app><BrushEffectEditor dimensions="40;30">
        <BrushParams size="8" alpha_max="200" smooth_len="2"/></BrushEffectEditor></app>)";
    constexpr char script[] = "# a short stroke\n"
                              "move 4 5\n"
                              "press\n"
                              "glide 10 5 2\n"
                              "tick 1\n"
                              "release\n"
                              "move 30 30\n"
                              "tick 1\n"
                              "key 113\n";
    // Three updates of 17 ms after the press: to (7, 5), to (10, 5), then in place.
    const float t1 = 0.017f, t2 = t1 + 0.017f, t3 = t2 + 0.017f;
    Bytes expected;
    expected.text("kovra::io::Stream").u32(2).u8(0).i32(40).i32(30);
    expected.u8(2).f32(8).f32(200).f32(2);
    expected.u8(0).u32(4);
    expected.u8(0).f32(0).f32(4).f32(5);
    expected.u8(0).f32(t1).f32(7).f32(5);
    expected.u8(0).f32(t2).f32(10).f32(5);
    expected.u8(0).f32(t3).f32(10).f32(5);
    expected.u32(0).u32(0);
    EXPECT_EQ(replay(properties, script), expected.str());
}

TEST(BrushDemoData, ABadScriptLineIsNamed)
{
    const struct {
        const char* script;
        const char* line;
    } cases[] = {{"move 1\n", "line 1"}, {"press\nglide 5 5 0\n", "line 2"}, {"tick 1\nwave\n", "line 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            (void)replay("<app/>", c.script);
            ADD_FAILURE() << "replayed";
        } catch (const Exception& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.line), std::string::npos) << failure.what();
        }
    }
}

TEST(BrushDemoData, TheBuildsTrackIsItsScriptReplayed)
{
    std::ifstream properties_file(source_data / "properties.xml");
    const std::string properties(std::istreambuf_iterator<char>(properties_file), {});
    std::ifstream script_file(source_data / (std::string(demo_track) + ".brush.txt"));
    const std::string script(std::istreambuf_iterator<char>(script_file), {});
    ASSERT_FALSE(script.empty());
    const std::string replayed = replay(properties, script);
    EXPECT_EQ(replayed, file_bytes(built_data / (std::string(demo_track) + ".dat")));

    // The editor's canvas and brush, and one key at the press plus one per update.
    const BrushData data = load_brush_data((built_data / (std::string(demo_track) + ".dat")).string());
    EXPECT_EQ(data.image_size, (math::Point2<int>{512, 384}));
    EXPECT_EQ(data.params, (lib::BrushParams{96, 255, 32}));
    ASSERT_EQ(data.track.positions.size(), 73u);
    EXPECT_EQ(data.track.positions.front().value, (math::Vector2f{10, 40}));
    EXPECT_EQ(data.track.positions.back().value, (math::Vector2f{500, 350}));
    EXPECT_TRUE(data.track.angles.empty());
    EXPECT_TRUE(data.track.alphas.empty());
}

TEST(BrushDemoData, TheTrackIsRescaledToTheImageItPlaysOn)
{
    const std::string path = (built_data / (std::string(demo_track) + ".dat")).string();
    const BrushData recorded = load_brush_data(path);
    const struct {
        int width, height;
        float factor_x, factor_y, brush_factor;
    } cases[] = {
        {512, 384, 1, 1, 1},
        {1024, 768, 2, 2, 2},
        {512, 768, 1, 2, 2},
        {256, 384, 0.5f, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        BrushEffect effect;
        effect.init(kovra::testing::solid_image(c.width, c.height, 0xFF000000u), BrushEffect::image_type_simple, 10);
        effect.load(path);
        EXPECT_EQ(effect.brush_params(), (lib::BrushParams{96 * c.brush_factor, 255, 32 * c.brush_factor}));
        const auto& keys = effect.track().positions;
        ASSERT_EQ(keys.size(), recorded.track.positions.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].time, recorded.track.positions[i].time);
            EXPECT_FLOAT_EQ(keys[i].value.x(), recorded.track.positions[i].value.x() * c.factor_x);
            EXPECT_FLOAT_EQ(keys[i].value.y(), recorded.track.positions[i].value.y() * c.factor_y);
        }
    }
}

}  // namespace
}  // namespace kovra::game::gui
