#include "framework/testing/test_app.h"
#include "framework/input/input_event.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace {

using Tulo::testing::TestApp;
using platform::WindowMessage;

TEST(MainWindow, FramedWindowIsPlacedInsideTheWorkArea)
{
    // The headless frame makes a 640 x 480 client area 646 x 505 outside.
    const struct {
        const char* name;
        int preferred_x, preferred_y;
        platform::ScreenRect expect;
    } cases[] = {
        {"centred", -1, -1, {317, 198, 317 + 646, 198 + 505}},
        {"stored position", 100, 50, {100, 50, 746, 555}},
        {"off the top left and bottom", -20, 5000, {4, 1024 - 505 - 4, 650, 1024 - 4}},
        {"off the right", 1000, 10, {1280 - 646 - 4, 10, 1280 - 4, 515}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::HeadlessServices headless;
        headless.windows.set_work_area({0, 0, 1280, 1024});
        TestApp app(headless);
        app.Window().SetPreferredX(c.preferred_x);
        app.Window().SetPreferredY(c.preferred_y);
        app.MakeMainWindow();
        EXPECT_TRUE(app.Window().FramedWindow());
        EXPECT_EQ(headless.windows.window_rect(app.Window().MainWindow()), c.expect);
    }
}

TEST(MainWindow, FullScreenWindowCoversTheDrawingArea)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.Window().SetWindowed(false);
    app.Window().SetWidth(800);
    app.Window().SetHeight(600);
    app.MakeMainWindow();
    EXPECT_FALSE(app.Window().FramedWindow());
    EXPECT_EQ(headless.windows.window_rect(app.Window().MainWindow()), (platform::ScreenRect{0, 0, 800, 600}));
}

TEST(MainWindow, QueueKeepsOneTimerAndNothingAfterAClose)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    const WindowMessage sent[] = {
        {w, platform::wm_timer, 100, 0},         {w, platform::wm_timer, 100, 0},
        {w, platform::wm_keydown, 'A', 0},       {w, platform::wm_timer, 100, 0},
        {w, platform::wm_displaychange, 32, 0},  {w, platform::wm_syscolorchange, 0, 0},
        {w, platform::wm_paint, 0, 0},           {w, platform::wm_close, 0, 0},
        {w, platform::wm_keydown, 'B', 0},
    };
    for (const auto& m : sent)
        app.MainWindowProc(m);
    // The messages the queued events stand for.
    using Tulo::InputKind;
    const std::map<InputKind, std::uint32_t> messageOf = {
        {InputKind::timer, platform::wm_timer},
        {InputKind::key_down, platform::wm_keydown},
        {InputKind::display_change, platform::wm_displaychange},
        {InputKind::colors_change, platform::wm_syscolorchange},
        {InputKind::close, platform::wm_close}};
    std::vector<std::uint32_t> queued;
    for (const auto& d : app.Window().DeferredInput().waiting(Tulo::InputReader::widgets))
        queued.push_back(messageOf.count(d.kind) ? messageOf.at(d.kind) : 0);
    EXPECT_EQ(queued, (std::vector<std::uint32_t>{platform::wm_timer, platform::wm_keydown, platform::wm_timer,
                                                 platform::wm_displaychange, platform::wm_close}));
    EXPECT_TRUE(headless.windows.window_exists(w));  // the close waits for the loop
}

// A reader's subscription decides where the main window's input goes: the kinds it wants at
// once to the application's hand-off, the kinds it queues onto the queue for it (a click among
// them, with no hand-off); another window's input and the window's input while a demo plays are
// not queued for it.
TEST(MainWindow, InputGoesToTheHandOffOrTheQueueAsTheReaderSubscribed)
{
    using Tulo::InputKind;
    class HandOffApp : public TestApp {
    public:
        using TestApp::TestApp;
        std::vector<InputKind> handed;

    protected:
        void OnWindowInput(const Tulo::InputEvent& input) override { handed.push_back(input.kind); }
    };
    platform::HeadlessServices headless;
    HandOffApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    Tulo::InputQueue& queue = app.Window().DeferredInput();
    queue.subscribe(Tulo::InputReader::screens,
                    {{InputKind::button_down, InputKind::button_up, InputKind::key_down},
                     {InputKind::key_down, InputKind::mouse_move}});
    for (const WindowMessage& m : {WindowMessage{w, platform::wm_mousemove, 0, (20 << 16) | 10},
                                   WindowMessage{w, platform::wm_lbuttondown, platform::mk_lbutton, (20 << 16) | 10},
                                   WindowMessage{w, platform::wm_lbuttonup, 0, (20 << 16) | 10},
                                   WindowMessage{w, platform::wm_keydown, 'A', 0},
                                   WindowMessage{w + 1, platform::wm_lbuttondown, platform::mk_lbutton, 0}})
        app.MainWindowProc(m);
    app.Demo().SetPlayingDemo(true);
    app.MainWindowProc({w, platform::wm_lbuttondown, platform::mk_lbutton, (20 << 16) | 10});

    EXPECT_EQ(app.handed, (std::vector<InputKind>{InputKind::mouse_move, InputKind::key_down}));
    const std::vector<Tulo::InputEvent> screens = queue.waiting(Tulo::InputReader::screens);
    std::vector<InputKind> queued;
    for (const Tulo::InputEvent& input : screens)
        queued.push_back(input.kind);
    ASSERT_EQ(queued, (std::vector<InputKind>{InputKind::button_down, InputKind::button_up, InputKind::key_down}));
    EXPECT_EQ(screens.front().x, 10);
    EXPECT_EQ(screens.front().y, 20);
}

TEST(MainWindow, AltF4ClosesThroughTheLoopAndAltReturnDoesNotBeep)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    EXPECT_EQ(app.MainWindowProc({w, platform::wm_syschar, '\r', 0}), 0);
    headless.windows.script({w, platform::wm_syskeydown, platform::vk_f4, 0});
    for (int i = 0; i < 10 && !app.RunState().Shutdown(); ++i)
        app.PumpStep(nullptr);
    EXPECT_TRUE(app.RunState().Shutdown());
    EXPECT_TRUE(app.Demo().Stopped());
}

TEST(DeferredInput, CaptureStaysWhileAnotherButtonIsHeld)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    const auto at = platform::make_lparam(10, 10);
    const struct {
        std::uint32_t message;
        bool captured;
    } steps[] = {
        {platform::wm_lbuttondown, true}, {platform::wm_rbuttondown, true}, {platform::wm_rbuttonup, true},
        {platform::wm_lbuttonup, false},  {platform::wm_mbuttondown, true}, {platform::wm_mbuttonup, false},
    };
    for (const auto& s : steps) {
        app.MainWindowProc({w, s.message, 0, at});
        app.ProcessDeferredInput(false);
        EXPECT_EQ(headless.windows.capture() == w, s.captured) << s.message;
    }
    EXPECT_TRUE(app.Window().MouseInWindow());
}

TEST(DeferredInput, KeysSwitchScreenModeAndDeveloperKeys)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    const auto send = [&](std::uint32_t message, std::uintptr_t key) {
        app.MainWindowProc({w, message, key, 0});
        app.ProcessDeferredInput(false);
    };
    send(platform::wm_syskeydown, platform::vk_return);  // Alt+Enter
    EXPECT_FALSE(app.Window().Windowed());
    EXPECT_FALSE(app.Window().FramedWindow());
    send(platform::wm_syskeydown, platform::vk_return);
    EXPECT_TRUE(app.Window().Windowed());

    send(platform::wm_keydown, platform::vk_control);
    send(platform::wm_syskeydown, platform::vk_menu);
    send(platform::wm_syskeydown, 'K');
    EXPECT_TRUE(app.RunState().DebugKeysOn());
    send(platform::wm_syskeydown, 'K');
    EXPECT_FALSE(app.RunState().DebugKeysOn());
    send(platform::wm_syskeyup, platform::vk_menu);
    send(platform::wm_syskeydown, 'K');
    EXPECT_FALSE(app.RunState().DebugKeysOn());  // Alt no longer held
}

TEST(DeferredInput, MinimisingAndActivationChangeTheFocusOnce)
{
    struct FocusApp : TestApp {
        using TestApp::TestApp;
        void OnGainFocus() override { ++gained; }
        void OnLoseFocus() override { ++lost; }
        int gained = 0, lost = 0;
    };
    platform::HeadlessServices headless;
    FocusApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    const auto send = [&](std::uint32_t message, std::uintptr_t wparam) {
        app.MainWindowProc({w, message, wparam, 0});
        app.ProcessDeferredInput(false);
    };
    send(platform::wm_activateapp, 1);
    ASSERT_TRUE(app.Window().FocusApplied());
    const int gained = app.gained, lost = app.lost;
    send(platform::wm_size, platform::size_minimized);
    EXPECT_TRUE(app.Window().Minimized());
    EXPECT_EQ(app.lost, lost + 1);
    send(platform::wm_activateapp, 0);  // still unfocused: no second loss
    EXPECT_EQ(app.lost, lost + 1);
    send(platform::wm_size, platform::size_restored);
    EXPECT_EQ(app.gained, gained);  // restored but inactive
    send(platform::wm_activateapp, 1);
    EXPECT_EQ(app.gained, gained + 1);
    send(platform::wm_size, platform::size_maximized);
    EXPECT_FALSE(app.Window().Windowed());  // maximising means full screen
}

TEST(DeferredInput, MovingTheWindowKeepsItsPositionForNextTime)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    headless.windows.move_window(app.Window().MainWindow(), 200, 150);
    app.MainWindowProc({app.Window().MainWindow(), platform::wm_move, 0, 0});
    app.ProcessDeferredInput(false);
    EXPECT_EQ(app.Window().PreferredX(), 200);
    EXPECT_EQ(app.Window().PreferredY(), 150);
}

TEST(DeferredInput, TimerNoticesTheMouseLeavingTheWindow)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    headless.windows.show_window(app.Window().MainWindow(), platform::ShowCommand::show_normal);
    app.RunState().SetRunning(true);
    const auto client = headless.windows.client_rect_on_screen(app.Window().MainWindow());
    const struct {
        int x, y;
        bool inside;
    } steps[] = {{client.left + 5, client.top + 5, true},
                 {client.left + 5, client.top - 5, false},  // on the caption
                 {client.right - 1, client.bottom - 1, true},
                 {client.right + 50, client.top, false}};
    for (const auto& s : steps) {
        headless.windows.set_cursor(s.x, s.y);
        app.MainWindowProc({app.Window().MainWindow(), platform::wm_timer, 100, 0});
        app.ProcessDeferredInput(false);
        EXPECT_EQ(app.Window().MouseInWindow(), s.inside) << s.x << ',' << s.y;
    }
}

}  // namespace

namespace {

TEST(ScreenSaver, InputEndsTheProgram)
{
    const struct {
        const char* name;
        std::vector<WindowMessage> input;  // window 0: the main window
        bool closes;
    } cases[] = {
        {"three moves", {{0, platform::wm_mousemove, 0, platform::make_lparam(1, 1)},
                         {0, platform::wm_mousemove, 0, platform::make_lparam(2, 1)},
                         {0, platform::wm_mousemove, 0, platform::make_lparam(3, 1)}}, false},
        {"four moves", {{0, platform::wm_mousemove, 0, platform::make_lparam(1, 1)},
                        {0, platform::wm_mousemove, 0, platform::make_lparam(2, 1)},
                        {0, platform::wm_mousemove, 0, platform::make_lparam(3, 1)},
                        {0, platform::wm_mousemove, 0, platform::make_lparam(4, 1)}}, true},
        {"a click", {{0, platform::wm_lbuttondown, 0, 0}}, true},
        {"a key", {{0, platform::wm_keydown, 'A', 0}}, true},
        {"another program active", {{0, platform::wm_activateapp, 0, 0}}, true},
        {"the screen saver command", {{0, platform::wm_syscommand, platform::sc_screensave, 0}}, false},
        {"after the monitor powered down", {{0, platform::wm_syscommand, platform::sc_monitorpower, 2},
                                            {0, platform::wm_activateapp, 0, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::HeadlessServices headless;
        TestApp app(headless);
        app.RunState().SetScreenSaverMode(true);
        app.MakeMainWindow();
        for (auto m : c.input) {
            m.window = app.Window().MainWindow();
            headless.windows.script(m);
        }
        for (int i = 0; i < 20 && !app.RunState().Shutdown(); ++i)
            app.PumpStep(nullptr);
        EXPECT_EQ(app.RunState().Shutdown(), c.closes);
    }
}

}  // namespace

namespace {

TEST(DemoPlaybackKeys, SteerSpeedPauseAndTarget)
{
    const struct {
        char key;
        double multiplier;
        bool paused;
        int target;
        bool fast_forward;
    } cases[] = {
        {'+', 1.5, false, 0, false},     {'-', 1.0 / 1.5, false, 0, false}, {'=', 1.0, false, 0, false},
        {'p', 1.0, true, 0, false},      {'0', 1.0, false, 20000, false},   {'4', 1.0, false, 8000, false},
        {'5', 1.0, false, 11000, false}, {'9', 1.0, false, 19500, false},   {'M', 1.0, false, 0, true},
        {'n', 1.0, false, 43, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        platform::HeadlessServices headless;
        TestApp app(headless);
        app.MakeMainWindow();
        app.Demo().SetPlayingDemo(true);
        app.Demo().SetLength(20000);
        app.Timing().SetUpdateCount(42);
        app.MainWindowProc({app.Window().MainWindow(), platform::wm_char, static_cast<std::uintptr_t>(c.key), 0});
        EXPECT_DOUBLE_EQ(app.Timing().UpdateMultiplier(), c.multiplier);
        EXPECT_EQ(app.Timing().Paused(), c.paused);
        EXPECT_EQ(app.Demo().JumpTarget(), c.target);
        EXPECT_EQ(app.Demo().FastForward(), c.fast_forward);
    }
}

}  // namespace

namespace {

using Tulo::InputEvent;
using Tulo::InputKind;

std::intptr_t InputClientPoint(int x, int y)
{
    return platform::make_lparam(x, y);
}

TEST(MainWindow, EachInputMessageBecomesItsInputEventOnce)
{
    constexpr platform::WindowHandle w = 7;
    const auto event = [](InputKind kind) {
        InputEvent e;
        e.kind = kind;
        e.window = w;
        return e;
    };
    const auto pointer = [&](InputKind kind, int x, int y, int button, std::uint32_t modifiers) {
        InputEvent e = event(kind);
        e.x = x;
        e.y = y;
        e.button = button;
        e.modifiers = modifiers;
        return e;
    };
    const auto key = [&](InputKind kind, std::uint32_t code, std::uint32_t modifiers) {
        InputEvent e = event(kind);
        e.key = code;
        e.modifiers = modifiers;
        return e;
    };
    const auto wheel = [&](int delta) {
        InputEvent e = pointer(InputKind::wheel, 30, 40, 0, Tulo::kHeldShift);
        e.wheel = delta;
        return e;
    };
    const auto typed = [&](char16_t c, std::uint32_t modifiers) {
        InputEvent e = event(InputKind::character);
        e.character = c;
        e.modifiers = modifiers;
        return e;
    };
    const auto notice = [&](InputKind kind, std::uintptr_t value) {
        InputEvent e = event(kind);
        e.value = value;
        return e;
    };
    InputEvent application = notice(InputKind::application, 3);
    application.message = platform::wm_app + 1;
    constexpr std::intptr_t repeat = 1 << 30;
    const struct {
        platform::WindowMessage message;
        InputEvent expect;
    } cases[] = {
        // Points are signed: a captured drag reports the pointer left of and above the window.
        {{w, platform::wm_mousemove, platform::mk_lbutton, InputClientPoint(-5, -20)},
         pointer(InputKind::mouse_move, -5, -20, 0, Tulo::kHeldLeft)},
        {{w, platform::wm_ncmousemove, 0, InputClientPoint(1, 2)}, pointer(InputKind::frame_mouse_move, 1, 2, 0, 0)},
        {{w, platform::wm_lbuttondown, platform::mk_lbutton, InputClientPoint(10, 20)},
         pointer(InputKind::button_down, 10, 20, Tulo::kClickLeft, Tulo::kHeldLeft)},
        {{w, platform::wm_lbuttondblclk, platform::mk_lbutton, InputClientPoint(10, 20)},
         pointer(InputKind::button_down, 10, 20, Tulo::kClickLeftDouble, Tulo::kHeldLeft)},
        {{w, platform::wm_lbuttonup, 0, InputClientPoint(10, 20)}, pointer(InputKind::button_up, 10, 20, Tulo::kClickLeft, 0)},
        {{w, platform::wm_rbuttondown, platform::mk_rbutton, InputClientPoint(3, 4)},
         pointer(InputKind::button_down, 3, 4, Tulo::kClickRight, Tulo::kHeldRight)},
        {{w, platform::wm_rbuttondblclk, platform::mk_rbutton, InputClientPoint(3, 4)},
         pointer(InputKind::button_down, 3, 4, Tulo::kClickRightDouble, Tulo::kHeldRight)},
        {{w, platform::wm_rbuttonup, 0, InputClientPoint(3, 4)}, pointer(InputKind::button_up, 3, 4, Tulo::kClickRight, 0)},
        {{w, platform::wm_mbuttondown, platform::mk_mbutton, InputClientPoint(5, 6)},
         pointer(InputKind::button_down, 5, 6, Tulo::kClickMiddle, Tulo::kHeldMiddle)},
        {{w, platform::wm_mbuttonup, 0, InputClientPoint(5, 6)}, pointer(InputKind::button_up, 5, 6, Tulo::kClickMiddle, 0)},
        {{w, platform::wm_mousehover, 0, InputClientPoint(8, 9)}, pointer(InputKind::mouse_hover, 8, 9, 0, 0)},
        // The wheel's delta is the high word, signed: towards the user is negative.
        {{w, platform::wm_mousewheel, static_cast<std::uintptr_t>(platform::make_lparam(platform::mk_shift, -240)),
          InputClientPoint(30, 40)},
         wheel(-240)},
        {{w, platform::wm_keydown, platform::vk_escape, 0}, key(InputKind::key_down, platform::vk_escape, 0)},
        {{w, platform::wm_keydown, platform::letter_key('A'), repeat},
         key(InputKind::key_down, platform::letter_key('A'), Tulo::kRepeat)},
        {{w, platform::wm_syskeydown, platform::vk_return, 0},
         key(InputKind::key_down, platform::vk_return, Tulo::kSystemKey)},
        {{w, platform::wm_keyup, platform::vk_escape, repeat}, key(InputKind::key_up, platform::vk_escape, Tulo::kRepeat)},
        {{w, platform::wm_syskeyup, platform::vk_menu, 0}, key(InputKind::key_up, platform::vk_menu, Tulo::kSystemKey)},
        {{w, platform::wm_char, 0x1C1, 0}, typed(u'\x1C1', 0)},  // the whole UTF-16 unit
        {{w, platform::wm_syschar, 'x', 0}, typed(u'x', Tulo::kSystemKey)},
        {{w, platform::wm_close, 0, 0}, notice(InputKind::close, 0)},
        {{w, platform::wm_activateapp, 5, 0}, notice(InputKind::activate, 1)},
        {{w, platform::wm_size, platform::size_minimized, 0}, notice(InputKind::resize, platform::size_minimized)},
        {{w, platform::wm_timer, 100, 0}, notice(InputKind::timer, 100)},
        {{w, platform::wm_displaychange, 32, 0}, notice(InputKind::display_change, 0)},
        {{w, platform::wm_syscolorchange, 0, 0}, notice(InputKind::colors_change, 0)},
        {{w, platform::wm_app + 1, 3, 9}, application},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.message);
        EXPECT_EQ(Tulo::InputEventFromMessage(c.message), c.expect);
    }
}

TEST(MainWindow, WhatIsNeitherInputNorAQueuedNoticeMakesNoInputEvent)
{
    for (const std::uint32_t message : {platform::wm_paint, platform::wm_setcursor, platform::wm_syscommand,
                                        platform::wm_erasebkgnd, platform::wm_nclbuttondown})
        EXPECT_FALSE(Tulo::InputEventFromMessage({1, message, 0, 0})) << message;
}

}  // namespace
