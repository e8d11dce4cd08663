#include "corvel/shell/app.h"

#include "corvel/screens/screen_system.h"
#include "corvel/skins/path_manager.h"

#include "base/config/config_store.h"
#include "base/process_paths.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_message_boxes.h"
#include "platform/headless/headless_window_system.h"
#include "platform/message_box.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kovra::corvel {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window message and word parameter an input event was made from (what these tests send).
std::pair<std::uint32_t, std::uintptr_t> message_of(const Tulo::InputEvent& input)
{
    switch (input.kind) {
    case Tulo::InputKind::key_down: return {platform::wm_keydown, input.key};
    case Tulo::InputKind::key_up: return {platform::wm_keyup, input.key};
    case Tulo::InputKind::mouse_move: return {platform::wm_mousemove, input.modifiers};
    case Tulo::InputKind::button_down:
        if (input.button == Tulo::kClickLeft)
            return {platform::wm_lbuttondown, input.modifiers};
        break;
    case Tulo::InputKind::application: return {input.message, input.value};
    default: break;
    }
    return {0, 0};
}

// Writes down what reaches it, in order.
class RecordingScreens : public screens::ScreenSystem, public InputTarget {
public:
    void on_input(const Tulo::InputEvent& input) override
    {
        const auto [message, wparam] = message_of(input);
        log.push_back("message " + std::to_string(message) + " " + std::to_string(wparam));
    }
    void on_calculating() override { log.push_back("step"); }
    std::vector<std::string> log;
};

class ShellApp : public App {
public:
    ShellApp(platform::HeadlessServices& host, const std::string& config_name) : App(host.services)
    {
        Product().SetCommandLineRead(true);
        Product().SetWorkingFolder({});
        Product().SetSingleInstance(false);
        Loading().SetStartLoadingThread(false);
        Product().SetProductName("KovraShellTest");
        set_config_name(config_name);
        set_common_properties_path("");
    }
    // The tests hand the queued input on and draw a frame themselves.
    using Tulo::TuloAppBase::DrawFrame;
    using Tulo::TuloAppBase::ProcessDeferredInput;
    bool is_finished() override { return finished; }
    screens::ScreenSystem* create_screen_system() override { return &screens; }
    bool can_close() override
    {
        ++close_questions;
        return allow_close;
    }

    RecordingScreens screens;
    bool finished = false;
    bool allow_close = true;
    int close_questions = 0;
};

// A user data home and product folder of the test's own, and a config name of its own: the
// program-folder files of that name, beside the test program that tests running at the same time
// share, are removed before and after.
class ShellAppTest : public ::testing::Test {
protected:
    ShellAppTest()
        : m_name(std::string("shell_app_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        PathManager::set_product_folder("Shell Test");
        remove_program_files();
    }
    ~ShellAppTest() override
    {
        remove_program_files();
        PathManager::set_product_folder("");
    }
    void remove_program_files() const
    {
        std::error_code ignored;
        fs::remove(application_file(), ignored);
        fs::remove(fallback_file(), ignored);
    }
    [[nodiscard]] fs::path application_file() const
    {
        return config_file_path(PathManager::process_path(), m_name, "");
    }
    [[nodiscard]] fs::path fallback_file() const
    {
        return config_file_path(PathManager::process_path(), m_name, "_user");
    }
    [[nodiscard]] fs::path user_file() const { return m_home.path() / "Shell Test" / "config" / (m_name + "_user.cfg.xml"); }

    platform::testing::TempDir m_home;
    platform::testing::ScopedEnvironment m_data_home{"KOVRA_DATA_HOME", m_home.path().string()};
    std::string m_name;
    platform::HeadlessServices m_host;
};

TEST(ShellConfigPaths, NamesFromTheProgramFolderAndTheConfigName)
{
    const struct {
        const char* folder;
        const char* name;
        const char* suffix;
        const char* expect;
    } files[] = {
        {"/opt/kovra/", "config", "", "/opt/kovra/config/config.cfg.xml"},
        {"/opt/kovra/", "config", "_user", "/opt/kovra/config/config_user.cfg.xml"},
        {"", "config", "_user", "_kovra.cfg.xml"},  // the program's folder is unknown
    };
    for (const auto& c : files)
        EXPECT_EQ(config_file_path(c.folder, c.name, c.suffix), c.expect) << c.folder << c.name << c.suffix;

    const struct {
        const char* name;
        const char* program;
        const char* expect;
    } users[] = {
        {"config", "/opt/kovra/kovra", "config/config_user.cfg.xml"},
        {"", "/opt/kovra/game.exe", "config/game_user.cfg.xml"},  // the program's name without extension
        {"", "", "config/config_user.cfg.xml"},
    };
    for (const auto& c : users)
        EXPECT_EQ(user_config_relative_path(c.name, c.program), c.expect) << c.name << " " << c.program;
}

TEST_F(ShellAppTest, FirstRunWritesTheDefaultsNextToTheProgramAndTheUserFileIntoTheProductFolder)
{
    ShellApp app(m_host, m_name);
    EXPECT_EQ(app.application_config_path(), application_file().string());
    EXPECT_EQ(app.user_config_path(), user_file().string());
    app.Initialise();
    const std::string defaults = read_file(application_file());
    EXPECT_NE(defaults.find("dt=\"0.032"), std::string::npos) << defaults;
    EXPECT_TRUE(fs::exists(user_file()));
    EXPECT_EQ(app.time(), 33u);  // the integer part of 0.032 s in ms, plus one
    EXPECT_EQ(app.screen_system(), &app.screens);
}

TEST_F(ShellAppTest, UserSettingsFoundOnlyNextToTheProgramAreSavedIntoTheProductFolder)
{
    fs::create_directories(fallback_file().parent_path());
    std::ofstream(fallback_file()) << "<root><sound volume=\"77\"/></root>";
    {
        ShellApp app(m_host, m_name);
        app.Initialise();
        EXPECT_EQ(user_config().get("sound/@volume", 0), 77);
    }
    EXPECT_NE(read_file(user_file()).find("volume=\"77\""), std::string::npos);
}

TEST_F(ShellAppTest, DamagedUserFileIsKeptAsideAndTheProgramGoesOn)
{
    const std::string damaged = "<root><sound volume=\"5\"/><music";
    fs::create_directories(user_file().parent_path());
    std::ofstream(user_file(), std::ios::binary) << damaged;
    ShellApp app(m_host, m_name);
    app.Initialise();
    EXPECT_EQ(app.screen_system(), &app.screens);
    EXPECT_EQ(read_file(user_file().string() + ".bad"), damaged);  // what the user had is not lost
    EXPECT_EQ(user_config().get("sound/@volume", 0), 5);           // what could be read is kept
}

TEST_F(ShellAppTest, QueuedInputReachesTheScreensInArrivalOrderAtTheNextStepOnly)
{
    ShellApp app(m_host, m_name);
    app.Initialise();
    const platform::WindowHandle window = app.Window().MainWindow();
    app.tick();  // the clock counts from here
    app.screens.log.clear();
    app.MainWindowProc({window, platform::wm_keydown, 'A', 0});
    app.MainWindowProc({window, platform::wm_timer, 7, 0});  // not input: not queued
    app.MainWindowProc({window, platform::wm_mousemove, 0, (20 << 16) | 10});
    app.MainWindowProc({window, platform::wm_keyup, 'A', 0});
    app.MainWindowProc({window, 0x8001, 3, 0});  // an application message
    EXPECT_EQ(app.queued_message_count(), 4u);

    m_host.clock.advance(20);
    app.tick();  // shorter than a step: nothing delivered, nothing run
    EXPECT_TRUE(app.screens.log.empty());
    m_host.clock.advance(13);
    app.tick();
    const std::vector<std::string> first = {"message 256 65", "message 512 0", "message 257 65", "message 32769 3",
                                            "step"};
    EXPECT_EQ(app.screens.log, first);
    EXPECT_EQ(app.queued_message_count(), 0u);

    app.screens.log.clear();
    app.MainWindowProc({window, platform::wm_lbuttondown, 1, 0});
    m_host.clock.advance(100);  // three steps; the input goes with the first
    app.tick();
    const std::vector<std::string> three = {"message 513 1", "step", "step", "step"};
    EXPECT_EQ(app.screens.log, three);
}

TEST_F(ShellAppTest, CloseRequestAsksTheApplicationFirst)
{
    ShellApp app(m_host, m_name);
    app.Initialise();
    app.allow_close = false;
    EXPECT_EQ(app.MainWindowProc({app.Window().MainWindow(), platform::wm_close, 0, 0}), 0);
    (void)app.ProcessDeferredInput(false);
    EXPECT_EQ(app.close_questions, 1);
    EXPECT_FALSE(app.RunState().Shutdown());

    app.allow_close = true;
    app.MainWindowProc({app.Window().MainWindow(), platform::wm_close, 0, 0});
    (void)app.ProcessDeferredInput(false);
    EXPECT_TRUE(app.RunState().Shutdown());
}

class TwoColourPanel : public Tulo::Widget {
public:
    void Paint(Tulo::Graphics* g) override
    {
        g->SetColor(Tulo::Color(200, 40, 20));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Tulo::Color(20, 40, 200));
        g->FillRect(30, 20, 50, 40);
    }
};

// The display tests: configuration files named for each test, like the others.
class ShellAppDisplayTest : public ShellAppTest {};

// Shift+F8 (a developer key) rebuilds the display in the other mode; the screens are drawn
// again into its new frame, and the window shows what it showed before.
TEST_F(ShellAppDisplayTest, SwitchingTo3DAndBackShowsTheSameFrame)
{
    const auto display = platform::make_headless_display_services(m_host.windows, m_host.clock);
    const auto& device = static_cast<const platform::HeadlessDisplay&>(*display->display);
    platform::HeadlessMessageBoxes boxes;
    const struct BoxesInstalled {
        explicit BoxesInstalled(platform::HeadlessMessageBoxes& b) : previous(platform::set_message_box_handler(b.handler())) {}
        ~BoxesInstalled() { (void)platform::set_message_box_handler(previous); }
        platform::MessageBoxHandler previous;
    } installed(boxes);
    TwoColourPanel panel;  // outlives the application, whose tree holds it to its end
    ShellApp app(m_host, m_name);
    app.DisplayModes().SetDisplayDevices(display.get());
    app.Window().SetWidth(160);
    app.Window().SetHeight(120);
    app.Initialise();
    app.RunState().SetDebugKeysOn(true);
    panel.SetBounds(0, 0, app.Window().Width(), app.Window().Height());
    app.GetWidgetManager()->InsertChild(&panel);
    // The main loop's handling of the queued input, then its drawing of a frame (a second on, so
    // that the frame is presented even when nothing was drawn).
    const auto frame = [&] {
        (void)app.ProcessDeferredInput(false);
        m_host.clock.advance(1000);
        EXPECT_TRUE(app.DrawFrame());
        return device.last_frame().argb;
    };
    const auto key = [&](std::uint32_t message, std::uintptr_t code) {
        app.MainWindowProc({app.Window().MainWindow(), message, code, 0});
    };

    const std::vector<std::uint32_t> before = frame();
    ASSERT_EQ(before.size(), 160u * 120u);
    EXPECT_EQ(before[0] & 0xFFFFFFu, 0xC82814u);
    EXPECT_EQ(before[40 * 160 + 50] & 0xFFFFFFu, 0x1428C8u);
    const bool started3D = app.IsDisplay3D();
    for (const bool expect3D : {!started3D, started3D}) {
        SCOPED_TRACE(expect3D ? "3D" : "2D");
        const std::size_t shown = boxes.shown().size();
        key(platform::wm_keydown, platform::vk_shift);
        key(platform::wm_keydown, 0x77);  // F8
        key(platform::wm_keyup, 0x77);
        key(platform::wm_keyup, platform::vk_shift);
        const std::vector<std::uint32_t> after = frame();
        EXPECT_EQ(app.IsDisplay3D(), expect3D);
        ASSERT_EQ(boxes.shown().size(), shown + 1);
        EXPECT_EQ(boxes.shown().back().text, expect3D ? "3D-Mode: ON" : "3D-Mode: OFF");
        EXPECT_EQ(after, before);
    }
}

TEST_F(ShellAppTest, TheClockClosesDownOnceTheApplicationIsFinished)
{
    ShellApp app(m_host, m_name);
    app.Initialise();
    app.tick();
    EXPECT_FALSE(app.RunState().Shutdown());
    app.finished = true;
    app.tick();
    EXPECT_TRUE(app.RunState().Shutdown());
}

}  // namespace
}  // namespace kovra::corvel
