#include "corvel/shell/app.h"

#include "corvel/screens/screens_screen_system.h"
#include "corvel/skins/path_manager.h"

#include "base/config/config_store.h"
#include "base/process_paths.h"
#include "framework/image/graphics.h"
#include "framework/testing/two_colour_widget.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "framework/testing/app_parts_access.h"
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

// What an input event is, in short, for the screens' log.
std::string describe(const Tulo::InputEvent& input)
{
    switch (input.kind) {
    case Tulo::InputKind::key_down: return "key down " + std::to_string(input.key);
    case Tulo::InputKind::key_up: return "key up " + std::to_string(input.key);
    case Tulo::InputKind::mouse_move: return "move " + std::to_string(input.x) + "," + std::to_string(input.y);
    case Tulo::InputKind::button_down: return "press " + std::to_string(input.button);
    default: return "other";
    }
}

// Writes down what reaches it, in order.
class RecordingScreens : public screens::ScreenSystem, public InputTarget {
public:
    void on_input(const Tulo::InputEvent& input) override
    {
        log.push_back(describe(input));
    }
    void on_calculating() override { log.push_back("step"); }
    std::vector<std::string> log;
};

class ShellApp : public App {
public:
    ShellApp(platform::HeadlessServices& host, const std::string& config_name) : App(host.services)
    {
        Product().RunInsideAnotherProgram();
        Product().mSingleInstance = false;
        Tulo::testing::AppPartsAccess::SetStartLoadingThread(Loading(), false);
        Product().mProductName = "KovraShellTest";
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

TEST_F(ShellAppTest, FirstRunKeepsTheDefaultsInMemoryAndTheUserFileInTheProductFolder)
{
    ShellApp app(m_host, m_name);
    EXPECT_EQ(app.application_config_path(), application_file().string());
    EXPECT_EQ(app.application_config_override_path(),
              (m_home / "config" / app.Product().mCompanyName / "KovraShellTest" / (m_name + ".cfg.xml")).string());
    EXPECT_EQ(app.user_config_path(), user_file().string());
    app.Initialise();
    EXPECT_FALSE(fs::exists(application_file()));  // the program's folder is only read
    EXPECT_FALSE(fs::exists(app.application_config_override_path()));
    EXPECT_TRUE(fs::exists(user_file()));
    EXPECT_EQ(app.time(), 33u);  // the integer part of 0.032 s in ms, plus one
    EXPECT_EQ(app.screen_system(), &app.screens);
}

// The program's file is read, the user's own read over it; a value of the user's that does not
// convert ends the start naming the file and the key, and the file is kept aside, so that the
// next start has the program's values and the defaults.
TEST_F(ShellAppTest, TheUsersConfigurationGoesOverTheProgramsAndABadValueThereIsKeptAside)
{
    fs::create_directories(application_file().parent_path());
    std::ofstream(application_file()) << "<config><app dt=\"0.049\"/><debug debug_keys=\"true\"/></config>";
    std::string own;
    {
        ShellApp app(m_host, m_name);
        own = app.application_config_override_path();
        fs::create_directories(fs::path(own).parent_path());
        std::ofstream(own) << "<config><debug debug_keys=\"false\"/></config>";
        app.Initialise();
        EXPECT_EQ(app.time(), 50u);
        EXPECT_FALSE(app.RunState().DebugKeysOn());
    }
    const std::string damaged = "<config><app dt=\"0.0x9\"/></config>";
    std::ofstream(own, std::ios::trunc) << damaged;
    try {
        ShellApp app(m_host, m_name);
        app.Initialise();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "the configuration file \"" + own +
                                             "\" holds a value that does not convert at \"app/@dt\": Cannot convert "
                                             "value to float; it is kept as \"" + own + ".bad\" and the next start has the defaults");
    }
    EXPECT_EQ(read_file(own + ".bad"), damaged);
    {
        ShellApp again(m_host, m_name);
        again.Initialise();
        EXPECT_EQ(again.time(), 50u);
        EXPECT_TRUE(again.RunState().DebugKeysOn());
    }
    EXPECT_FALSE(fs::exists(own));  // nothing copied there: a change of the program's file is seen
    std::ofstream(application_file(), std::ios::trunc) << "<config><app dt=\"0.019\"/></config>";
    ShellApp changed(m_host, m_name);
    changed.Initialise();
    EXPECT_EQ(changed.time(), 20u);
    EXPECT_FALSE(changed.RunState().DebugKeysOn());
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
    using Tulo::InputEvent;
    using Tulo::InputKind;
    ShellApp app(m_host, m_name);
    app.Initialise();
    const platform::WindowHandle window = app.Window().MainWindow();
    app.tick();  // the clock counts from here
    app.screens.log.clear();
    const auto send = [&](const InputEvent& input) {
        app.MainWindowInput(input.to(window));
        (void)app.ProcessDeferredInput(false);
    };
    send(InputEvent::press(InputKind::key_down, 'A'));
    send(InputEvent::notice(InputKind::timer, 7));  // not input: not handed on
    send(InputEvent::pointer(InputKind::mouse_move, 10, 20));
    send(InputEvent::press(InputKind::key_up, 'A'));
    (void)app.MainWindowProc({window, 0x8001, 3, 0});  // an application message: the window's
    EXPECT_EQ(app.queued_message_count(), 3u);

    m_host.clock.advance(20);
    app.tick();  // shorter than a step: nothing delivered, nothing run
    EXPECT_TRUE(app.screens.log.empty());
    m_host.clock.advance(13);
    app.tick();
    const std::vector<std::string> first = {"key down 65", "move 10,20", "key up 65", "step"};
    EXPECT_EQ(app.screens.log, first);
    EXPECT_EQ(app.queued_message_count(), 0u);

    app.screens.log.clear();
    send(InputEvent::pointer(InputKind::button_down, 10, 20, Tulo::kClickLeft));
    m_host.clock.advance(100);  // three steps; the input goes with the first
    app.tick();
    const std::vector<std::string> three = {"press 1", "step", "step", "step"};
    EXPECT_EQ(app.screens.log, three);
}

TEST_F(ShellAppTest, CloseRequestAsksTheApplicationFirst)
{
    ShellApp app(m_host, m_name);
    app.Initialise();
    app.allow_close = false;
    app.MainWindowInput(Tulo::InputEvent::notice(Tulo::InputKind::close).to(app.Window().MainWindow()));
    (void)app.ProcessDeferredInput(false);
    EXPECT_EQ(app.close_questions, 1);
    EXPECT_FALSE(app.RunState().Shutdown());

    app.allow_close = true;
    app.MainWindowInput(Tulo::InputEvent::notice(Tulo::InputKind::close).to(app.Window().MainWindow()));
    (void)app.ProcessDeferredInput(false);
    EXPECT_TRUE(app.RunState().Shutdown());
}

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
    Tulo::testing::TwoColourWidget panel;  // outlives the application, whose tree holds it to its end
    ShellApp app(m_host, m_name);
    app.DisplayModes().UseDisplayDevices(display.get());
    app.Window().SizeDrawingArea(160, 120);
    app.Initialise();
    app.RunState().TurnDebugKeysOn();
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
    const auto key = [&](Tulo::InputKind kind, std::uint32_t code) {
        app.MainWindowInput(Tulo::InputEvent::press(kind, code).to(app.Window().MainWindow()));
    };

    const std::vector<std::uint32_t> before = frame();
    ASSERT_EQ(before.size(), 160u * 120u);
    EXPECT_EQ(before[0] & 0xFFFFFFu, 0xC82814u);
    EXPECT_EQ(before[40 * 160 + 50] & 0xFFFFFFu, 0x1428C8u);
    const bool started3D = app.IsDisplay3D();
    for (const bool expect3D : {!started3D, started3D}) {
        SCOPED_TRACE(expect3D ? "3D" : "2D");
        const std::size_t shown = boxes.shown().size();
        key(Tulo::InputKind::key_down, platform::vk_shift);
        key(Tulo::InputKind::key_down, platform::vk_f8);
        key(Tulo::InputKind::key_up, platform::vk_f8);
        key(Tulo::InputKind::key_up, platform::vk_shift);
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
