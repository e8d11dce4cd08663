// The layout editor on the program's skinned screen, headless: a text spot is dragged and a text
// edited in place, F9 saves, and the program started again shows both changes.

#include "main/shell_demo_app.h"

#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/shell/particle_emitter.h"
#include "corvel/skins/skin.h"

#include "base/properties/corvel_property_manager.h"
#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/properties/property_manager_registry.h"
#include "framework/testing/reference_image.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/process_paths.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;
using Script = std::vector<std::pair<std::uint32_t, platform::WindowMessage>>;

// One configuration file per test: tests run side by side, and only some switch the editor on.
std::string config_name()
{
    return std::string("layout_editing_run_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}
constexpr std::uintptr_t vk_f9 = 0x78;

// The program's own configuration file, with the layout editor switched on.
class LayoutEditorSwitch {
public:
    LayoutEditorSwitch()
    {
        const std::string program = platform::executable_path();
        m_file = fs::path(program).parent_path() / "config" / (config_name() + ".cfg.xml");
        fs::create_directories(m_file.parent_path());
        std::ofstream(m_file) << "<config><app use_visual_property_holders=\"true\"/></config>";
    }
    ~LayoutEditorSwitch() { fs::remove(m_file); }

private:
    fs::path m_file;
};

struct EditedRun {
    std::size_t holders = 0;
    std::string title_position;
    std::u16string body;
    ImageLib::Image picture{0, 0};
};

platform::WindowMessage message(std::uint32_t number, std::uintptr_t wparam = 0, std::intptr_t lparam = 0)
{
    return {platform::no_window, number, wparam, lparam};
}

platform::WindowMessage at_point(std::uint32_t number, int x, int y, std::uintptr_t buttons = 0)
{
    return message(number, buttons, platform::make_lparam(x, y));
}

// Runs the program on the data folder for the steps with the script, and reads back what the
// layout and the texts hold at its end.
EditedRun run(const fs::path& data, std::uint64_t frames, const Script& script)
{
    const fs::path folder = fs::current_path();
    corvel::seed_particle_random(1);  // the sparks draw the same in every run, whatever ran before
    platform::HeadlessServices host;
    const auto display = platform::make_headless_display_services(host.windows, host.clock);
    ShellDemoOptions options;
    options.data_folder = data.string();
    options.frames = frames;
    options.headless = true;
    EditedRun result;
    {
        ShellDemoApp app(host.services, display.get(), options);
        app.set_config_name(config_name());
        app.Initialise();
        for (auto [at, m] : script) {
            m.window = app.mMainWindow;
            host.windows.script(m, host.clock.now_ms() + at);
        }
        app.RunLoop();
        result.holders = app.visual_holders().holders().size();
        if (const auto lang = corvel::lang_properties())
            if (const auto set = lang->find("menu/test_screen/title"))
                if (const auto position = set->find_property("position"))
                    result.title_position = position->value();
        if (corvel::Skin* skin = corvel::Skin::instance())
            result.body = skin->text("menu/test_screen/body");
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        if (app.CaptureScreen(pixels, width, height)) {
            result.picture = ImageLib::Image(width, height);
            std::copy(pixels.begin(), pixels.end(), result.picture.bits.get());
        }
    }
    fs::current_path(folder);
    return result;
}

// The logos skipped, then Ctrl+H: the layout editor is shown from 1.5 s on.
Script show_editor()
{
    return {
        {500, message(platform::wm_keydown, ' ')},
        {1500, message(platform::wm_keydown, platform::vk_control)},
        {1510, message(platform::wm_keydown, 'H')},
        {1520, message(platform::wm_keyup, 'H')},
        {1530, message(platform::wm_keyup, platform::vk_control)},
    };
}

TEST(LayoutEditingRun, MovesAndEditsSavesAndTheNextRunShowsIt)
{
    const LayoutEditorSwitch layout_editor;
    const platform::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(KOVRA_BUILD_DATA_DIR, data, fs::copy_options::recursive);

    const EditedRun before = run(data, 100, {});
    ASSERT_EQ(before.title_position, "24; 18");
    ASSERT_FALSE(before.body.empty());

    // The screen lies centred at (80, 80): the title at (104, 98), the body at (104, 164).
    Script script = show_editor();
    const Script edit = {
        {1600, message(platform::wm_keydown, vk_f9)},  // the property window opens
        {1700, at_point(platform::wm_mousemove, 200, 110)},
        {1710, at_point(platform::wm_lbuttondown, 200, 110, platform::mk_lbutton)},
        {1720, at_point(platform::wm_mousemove, 210, 115, platform::mk_lbutton)},
        {1730, at_point(platform::wm_mousemove, 230, 120, platform::mk_lbutton)},
        {1740, at_point(platform::wm_lbuttonup, 230, 120)},
        {1800, at_point(platform::wm_rbuttondown, 150, 250, platform::mk_rbutton)},
        {1810, at_point(platform::wm_rbuttonup, 150, 250)},
        {1900, message(platform::wm_char, '!')},
        {1910, message(platform::wm_char, '!')},
        {1920, message(platform::wm_keydown, 8)},  // Backspace: one "!" goes again
        {1930, message(platform::wm_char, '?')},
        // F9 closes the window while the text is being edited: it is saved without its caret.
        {2100, message(platform::wm_keydown, vk_f9)},
    };
    script.insert(script.end(), edit.begin(), edit.end());
    const EditedRun edited = run(data, 100, script);
    EXPECT_EQ(edited.title_position, "54; 28");
    EXPECT_EQ(edited.body, before.body + u"!?");
    EXPECT_TRUE(fs::exists(data / "properties_en.xml.bak"));

    const EditedRun again = run(data, 100, {});
    EXPECT_EQ(again.title_position, "54; 28");
    EXPECT_EQ(again.body, before.body + u"!?");
}

TEST(LayoutEditingRun, SwitchedOffCtrlHDoesNothingAndNoHolderRegisters)
{
    const platform::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(KOVRA_BUILD_DATA_DIR, data, fs::copy_options::recursive);
    Script script = show_editor();
    script.push_back({1600, at_point(platform::wm_mousemove, 200, 200)});
    // The left edge of the body text's frame, drawn only while the editor is shown.
    const auto frame_red = [](const EditedRun& run) {
        return (run.picture.bits[200 * run.picture.width + 104] & 0xFFFFFF) == 0xFF0000;
    };
    const EditedRun off = run(data, 100, script);
    EXPECT_EQ(off.holders, 0u);
    ASSERT_EQ(off.picture.width, ShellDemoApp::kWidth);
    EXPECT_FALSE(frame_red(off));
    const LayoutEditorSwitch layout_editor;
    const EditedRun on = run(data, 100, script);
    EXPECT_GT(on.holders, 2u);
    ASSERT_EQ(on.picture.width, ShellDemoApp::kWidth);
    EXPECT_TRUE(frame_red(on));
}

TEST(LayoutEditingRun, ADamagedLayoutFileIsKeptAsideAndTheDefaultsShow)
{
    const platform::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(KOVRA_BUILD_DATA_DIR, data, fs::copy_options::recursive);
    std::ofstream(data / "properties_en.xml") << "<menu><test_screen><title position=\"1; 2\"/><body";
    const EditedRun damaged = run(data, 100, {});
    EXPECT_TRUE(fs::exists(data / "properties_en.xml.bad"));
    EXPECT_EQ(damaged.title_position, "1; 2");  // what came before the damage
    EXPECT_FALSE(damaged.body.empty());
}

TEST(LayoutEditingRun, TheHoldersShownOverTheScreen)
{
    const LayoutEditorSwitch layout_editor;
    const platform::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(KOVRA_BUILD_DATA_DIR, data, fs::copy_options::recursive);
    Script script = show_editor();
    script.push_back({1600, at_point(platform::wm_mousemove, 200, 200)});  // over the body text
    const EditedRun shown = run(data, 100, script);
    ASSERT_EQ(shown.picture.width, ShellDemoApp::kWidth);
    Tulo::testing::ExpectMatchesReference(shown.picture, KOVRA_MAIN_SOURCE_DIR "/tests/reference/kovra_layout_editor.png");
}

}  // namespace
}  // namespace kovra::game
