// The layout editor in the game, headless: after the logos and the loading screen, the main
// menu's greeting is dragged and its text edited in place, F9 saves, and the game started again
// shows both changes. While shown, the editor says that it holds the keyboard, and hidden it
// gives the keyboard back to the new player's name box.

#include "main/game_app.h"
#include "main/tests/game_folder.h"
#include "main/tests/program_files.h"

#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/shell/particle_emitter.h"
#include "corvel/skins/skin.h"

#include "base/properties/corvel_property_manager.h"
#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/properties/property_manager_registry.h"
#include "framework/app/tulo_app_base.h"
#include "framework/testing/reference_image.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/process_paths.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;
using Script = std::vector<std::pair<std::uint32_t, Tulo::InputEvent>>;

// One configuration file per test: tests run side by side, and only some switch the editor on.
std::string config_name()
{
    return kovra::game::testing::own_config_name("layout_editing_run_");
}
constexpr std::uint32_t vk_f9 = platform::vk_f9;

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
    bool menu_shown = false;
    std::size_t holders = 0;
    std::string title_position;
    std::u16string body;
    ImageLib::Image picture{0, 0};
};

std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Tulo::InputEvent key_down(std::uint32_t key) { return Tulo::InputEvent::press(Tulo::InputKind::key_down, key); }
Tulo::InputEvent key_up(std::uint32_t key) { return Tulo::InputEvent::press(Tulo::InputKind::key_up, key); }
Tulo::InputEvent typed(char16_t c) { return Tulo::InputEvent::typed(c); }

// The game runs this many clock steps: past the logos, the loading screen and the script.
constexpr std::uint64_t kSteps = 200;

// Runs the game on the data folder (from its parent, with a user folder of its own beside the
// data) for the steps with the script, and reads back what the layout and the texts hold at its
// end.
EditedRun run(const fs::path& data, const Script& script)
{
    const fs::path folder = fs::current_path();
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", (data.parent_path() / "home").string());
    corvel::seed_particle_random(1);  // the sparks draw the same in every run, whatever ran before
    platform::HeadlessServices host;
    const auto display = platform::make_headless_display_services(host.windows, host.clock);
    GameAppOptions options;
    options.frames = kSteps;
    options.headless = true;
    EditedRun result;
    fs::current_path(data.parent_path());
    Tulo::SetUserDataSubFolder("");  // the user's folder is found again below this run's home
    {
        // The settings the run writes beside the test program go with it, unless the test
        // switched the editor on through that file (the switch removes it).
        std::optional<testing::OwnConfigFiles> written;
        if (!fs::exists(fs::path(platform::executable_path()).parent_path() / "config" / (config_name() + ".cfg.xml")))
            written.emplace(config_name());
        GameApp app(host.services, display.get(), options);
        app.Product().mWorkingFolder = data.parent_path().string();
        app.set_config_name(config_name());
        app.Initialise();
        for (const auto& [at, input] : script)
            host.windows.script(input.to(app.Window().MainWindow()), host.clock.now_ms() + at);
        app.RunLoop();
        result.menu_shown = std::find(app.shown().begin(), app.shown().end(), "main menu") != app.shown().end();
        result.holders = app.visual_holders().holders().size();
        if (const auto lang = corvel::lang_properties())
            if (const auto set = lang->find("menu/main/welcome"))
                if (const auto position = set->find_property("position"))
                    result.title_position = position->value();
        if (corvel::Skin* skin = corvel::Skin::instance())
            result.body = skin->text("menu/main/welcome");
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        if (app.DisplayModes().CaptureScreen(pixels, width, height)) {
            result.picture = ImageLib::Image(width, height);
            std::copy(pixels.begin(), pixels.end(), result.picture.bits.get());
        }
    }
    fs::current_path(folder);
    return result;
}

// The main menu covers the game's window.
constexpr int kWindowWidth = 1024;
constexpr int kScreenLeft = 0;
constexpr int kScreenTop = 0;

// A pointer event at a point of the screen: a press or release of its button, a move with the
// buttons held.
Tulo::InputEvent on_screen(Tulo::InputKind kind, int x, int y, int button = 0, std::uint32_t held = 0)
{
    return Tulo::InputEvent::pointer(kind, kScreenLeft + x, kScreenTop + y, button, held);
}

// A key skips the logos; the loading screen follows, then the main menu, which asks a first
// player's name: "Ann" and Enter.
Script skip_logos()
{
    return {{500, key_down(' ')},
            {4000, typed(u'A')},
            {4010, typed(u'n')},
            {4020, typed(u'n')},
            {4030, key_down(platform::vk_return)},
            {4040, key_up(platform::vk_return)}};
}

// Then Ctrl+H: the layout editor is shown over the main menu from 5 s on.
constexpr std::uint32_t kEditorShown = 5000;

Script show_editor()
{
    Script script = skip_logos();
    const Script ctrl_h = {
        {kEditorShown, key_down(platform::vk_control)},
        {kEditorShown + 10, key_down('H')},
        {kEditorShown + 20, key_up('H')},
        {kEditorShown + 30, key_up(platform::vk_control)},
    };
    script.insert(script.end(), ctrl_h.begin(), ctrl_h.end());
    return script;
}

TEST(LayoutEditingRun, MovesAndEditsSavesAndTheNextRunShowsIt)
{
    const LayoutEditorSwitch layout_editor;
    const platform::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(KOVRA_BUILD_DATA_DIR, data, fs::copy_options::recursive);

    const EditedRun before = run(data, skip_logos());
    ASSERT_TRUE(before.menu_shown);
    ASSERT_EQ(before.title_position, "520; 168");
    ASSERT_FALSE(before.body.empty());

    // On the screen, the greeting stands at (520, 168), 480 x 40.
    Script script = show_editor();
    const std::uint32_t t = kEditorShown;
    const Script edit = {
        {t + 100, key_down(vk_f9)},  // the property window opens
        {t + 200, on_screen(Tulo::InputKind::mouse_move, 700, 180)},
        {t + 210, on_screen(Tulo::InputKind::button_down, 700, 180, Tulo::kClickLeft, Tulo::kHeldLeft)},
        {t + 220, on_screen(Tulo::InputKind::mouse_move, 710, 185, 0, Tulo::kHeldLeft)},
        {t + 230, on_screen(Tulo::InputKind::mouse_move, 730, 190, 0, Tulo::kHeldLeft)},
        {t + 240, on_screen(Tulo::InputKind::button_up, 730, 190, Tulo::kClickLeft)},
        {t + 300, on_screen(Tulo::InputKind::button_down, 760, 195, Tulo::kClickRight, Tulo::kHeldRight)},
        {t + 310, on_screen(Tulo::InputKind::button_up, 760, 195, Tulo::kClickRight)},
        {t + 400, typed(u'!')},
        {t + 410, typed(u'!')},
        {t + 420, key_down(8)},  // Backspace: one "!" goes again
        {t + 430, typed(u'?')},
        // F9 closes the window while the text is being edited: it is saved without its caret.
        {t + 600, key_down(vk_f9)},
    };
    script.insert(script.end(), edit.begin(), edit.end());
    const EditedRun edited = run(data, script);
    EXPECT_EQ(edited.title_position, "550; 178");
    EXPECT_EQ(edited.body, before.body + u"!?");
    EXPECT_TRUE(fs::exists(data / "properties_en.xml.bak"));

    const EditedRun again = run(data, skip_logos());
    EXPECT_EQ(again.title_position, "550; 178");
    EXPECT_EQ(again.body, before.body + u"!?");
}

TEST(LayoutEditingRun, SwitchedOffCtrlHDoesNothingAndNoHolderRegisters)
{
    const platform::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(KOVRA_BUILD_DATA_DIR, data, fs::copy_options::recursive);
    Script script = show_editor();
    script.push_back({kEditorShown + 100, on_screen(Tulo::InputKind::mouse_move, 700, 180)});
    // The left edge of the greeting's frame, drawn only while the editor is shown.
    const auto frame_red = [](const EditedRun& run) {
        return (run.picture.bits[(kScreenTop + 188) * run.picture.width + kScreenLeft + 520] & 0xFFFFFF) == 0xFF0000;
    };
    const std::string layout = file_text(data / "properties_en.xml");
    const EditedRun off = run(data, script);
    ASSERT_TRUE(off.menu_shown);
    EXPECT_EQ(off.holders, 0u);
    ASSERT_EQ(off.picture.width, kWindowWidth);
    EXPECT_FALSE(frame_red(off));
    // Without the editor the layout files are only read: nothing is written back into the data.
    EXPECT_EQ(file_text(data / "properties_en.xml"), layout);
    EXPECT_FALSE(fs::exists(data / "properties_en.xml.bak"));
    const LayoutEditorSwitch layout_editor;
    const EditedRun on = run(data, script);
    ASSERT_TRUE(on.menu_shown);
    EXPECT_GT(on.holders, 2u);
    ASSERT_EQ(on.picture.width, kWindowWidth);
    EXPECT_TRUE(frame_red(on));
}

TEST(LayoutEditingRun, ADamagedLayoutFileIsKeptAsideAndTheDefaultsShow)
{
    const platform::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(KOVRA_BUILD_DATA_DIR, data, fs::copy_options::recursive);
    std::ofstream(data / "properties_en.xml") << "<menu><main><welcome position=\"1; 2\"/><body";
    const EditedRun damaged = run(data, skip_logos());
    ASSERT_TRUE(damaged.menu_shown);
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
    script.push_back({kEditorShown + 100, on_screen(Tulo::InputKind::mouse_move, 700, 180)});  // over the greeting
    const EditedRun shown = run(data, script);
    ASSERT_TRUE(shown.menu_shown);
    ASSERT_EQ(shown.picture.width, kWindowWidth);
    Tulo::testing::ExpectMatchesReference(shown.picture, KOVRA_MAIN_SOURCE_DIR "/tests/reference/kovra_layout_editor.png");
}

// The program with the layout editor switched on: a name is being typed when Ctrl+H shows the
// editor. What is typed then goes to the editor, which says so along the window's edge and in a
// caption; Ctrl+H again hides it, and the box takes the typing again: the new player is "Bob".
TEST(LayoutEditingRun, TheNameBoxGetsTheKeyboardBackWhenTheEditorIsHidden)
{
    // With the editor switched on the program writes the layout files back at its end: a copy of
    // the data, never the build's.
    const kovra::game::testing::GameFolder game(kovra::game::testing::GameFolder::Data::copied);
    fs::create_directories(game.path() / "config");
    std::ofstream(game.path() / "config" / "config.cfg.xml") << "<config><app use_visual_property_holders=\"true\"/></config>";
    const fs::path script = game.path() / "name.script";
    std::ofstream(script) << "wait 7000\ntype Bo\nkeydown 17\nkey 72\nkeyup 17\nwait 500\ntype XY\nwait 500\n"
                             "keydown 17\nkey 72\nkeyup 17\nwait 500\ntype b\nkey 13\nwait 2000\n";
    const fs::path shown = game.path() / "shown.png";
    const fs::path hidden = game.path() / "hidden.png";
    // The editor is shown from step 215 to 245.
    const kovra::game::testing::ProgramRun run = game.run("--headless --frames 500 --script '" + script.string() +
                                                          "' --shot-at 230 '" + shown.string() + "' --shot-at 260 '" +
                                                          hidden.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto with_editor = kovra::game::testing::png_picture(shown);
    const auto without = kovra::game::testing::png_picture(hidden);
    ASSERT_EQ(with_editor->GetWidth(), kWindowWidth);
    ASSERT_EQ(without->GetWidth(), kWindowWidth);
    const auto pixel = [](Tulo::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x] & 0xFFFFFFu; };
    EXPECT_EQ(pixel(*with_editor, 0, 384), 0xFF0000u);
    EXPECT_NE(pixel(*without, 0, 384), 0xFF0000u);
    // Light letters in the lower left corner, below the small logos, over the dimmed menu.
    const auto light_letters = [&pixel](Tulo::MemoryImage& image) {
        int light = 0;
        for (int y = 748; y < 764; ++y)
            for (int x = 4; x < 500; ++x)
                light += (pixel(image, x, y) & 0x808080u) == 0x808080u;
        return light;
    };
    EXPECT_GT(light_letters(*with_editor), 100);
    EXPECT_EQ(light_letters(*without), 0);
    // The profile keeps the name as a length and its letters.
    const std::string profiles = kovra::game::testing::file_bytes(game.user_folder() / "saves/profiles.dat");
    EXPECT_NE(profiles.find(std::string("\x03\0\0\0Bob", 7)), std::string::npos);
    EXPECT_EQ(profiles.find("XY"), std::string::npos);
}

}  // namespace
}  // namespace kovra::game
