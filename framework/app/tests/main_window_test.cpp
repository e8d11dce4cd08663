/*
 * Checks how the main window is placed, what its input queue keeps, and how input changes capture,
 * focus, screen mode and demo playback, with headless services standing in for the desktop. Each
 * test builds the services first and the application on top of them, so the services outlive it,
 * then calls MakeMainWindow to get a handle to address input to. Input then takes one of two
 * paths. MainWindowInput followed by ProcessDeferredInput(false) queues a message and acts on it
 * at once, while events given to headless.windows.script wait for PumpStep, which runs the loop
 * itself. Settings that shape the window, such as its preferred position or full screen, are put
 * in place before MakeMainWindow.
 */
#include "framework/testing/test_app.h"
#include "framework/input/input_event.h"
#include "framework/widgets/widget_manager.h"
#include "framework/testing/app_parts_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Tulo::testing::TestApp;
using platform::WindowMessage;
using Tulo::InputEvent;
using Tulo::InputKind;

InputEvent Key(InputKind kind, std::uint32_t key, std::uint32_t modifiers = 0)
{
    return InputEvent::press(kind, key, modifiers);
}

InputEvent Notice(InputKind kind, std::uintptr_t value = 0)
{
    return InputEvent::notice(kind, value);
}

// A preferred position of -1, -1 asks for centring, while -20 counts as a real position and is
// pulled back in. Centred, the left edge is (1280 - 646) / 2 = 317, but the top is 198, higher
// than the middle, which would be near 259. A position that would leave the work area is moved to
// 4 pixels inside the edge it crossed: x = 1000 would end at 1646, so it becomes 1280 - 646 - 4 =
// 630. A position that fits is kept exactly.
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
        // The position has to be stored before MakeMainWindow, because the window rectangle is
        // checked straight after that call with no further input.
        Tulo::testing::AppPartsAccess::SetPreferredX(app.Window(), c.preferred_x);
        Tulo::testing::AppPartsAccess::SetPreferredY(app.Window(), c.preferred_y);
        app.MakeMainWindow();
        EXPECT_TRUE(app.Window().FramedWindow());
        EXPECT_EQ(headless.windows.window_rect(app.Window().MainWindow()), c.expect);
    }
}

TEST(MainWindow, FullScreenWindowCoversTheDrawingArea)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    // Without a frame the outer rectangle equals the drawing area, so 800 x 600 is expected with
    // nothing added, unlike the 646 x 505 of a framed 640 x 480 window.
    Tulo::testing::AppPartsAccess::SetWindowed(app.Window(), false);
    app.Window().SizeDrawingArea(800, 600);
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
    // Eight messages go in and five stay. The second timer directly follows the first and is
    // dropped, but the third comes after a key and is kept, so the order of timers and keys
    // survives. The colour change leaves no entry of its own, and the 'B' sent after the close is
    // discarded.
    const InputEvent sent[] = {
        Notice(InputKind::timer, 100), Notice(InputKind::timer, 100),     Key(InputKind::key_down, 'A'),
        Notice(InputKind::timer, 100), Notice(InputKind::display_change), Notice(InputKind::colors_change),
        Notice(InputKind::close),      Key(InputKind::key_down, 'B'),
    };
    for (const InputEvent& input : sent)
        app.MainWindowInput(input.to(w));
    (void)app.MainWindowProc({w, platform::wm_paint, 0, 0});  // painted at once, never queued
    EXPECT_TRUE(headless.windows.window_exists(w));  // the close waits for the loop
    std::vector<InputKind> queued;
    // Draining the queue by hand, without ProcessDeferredInput, shows what was stored before
    // anything acts on it. The loop ends when take() has nothing left to give.
    while (const auto input = app.Window().DeferredInput().take())
        queued.push_back(input->kind);
    EXPECT_EQ(queued, (std::vector<InputKind>{InputKind::timer, InputKind::key_down, InputKind::timer,
                                              InputKind::display_change, InputKind::close}));
}

// The window's input goes one way: the loop acts on it, the widgets have it first, and the layers
// above hear what the framework did not use up, as the widgets left it (a key a shown text field
// took is marked so; a function key never is).
TEST(MainWindow, InputGoesOneWayTheWidgetsThenTheLayersAbove)
{
    // Records what OnInputDelivered passes on, which is the last stop of the path: input that the
    // framework used up never shows in this list.
    class HandOnApp : public TestApp {
    public:
        using TestApp::TestApp;
        std::vector<InputEvent> handed;

    protected:
        void OnInputDelivered(const InputEvent& input) override { handed.push_back(input); }
    };
    // A focusable widget that notes each key it is given and drops the focus on Escape from inside
    // its own key handler. That makes the focus change while the key is still being delivered, the
    // case in which the typed mark could be decided too late.
    class Field : public Tulo::Widget {
    public:
        Field() { SetFocusable(true); }
        void OnKeyPressed(int key) override
        {
            keys.push_back(key);
            if (key == platform::vk_escape && Manager())
                Manager()->SetFocusTo(nullptr);  // an edit ends on Escape
        }
        std::vector<int> keys;
    };
    platform::HeadlessServices headless;
    HandOnApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    Field field;
    // The manager is given a pointer to a local object that is destroyed before the application,
    // so the field is detached again at line end of the input sequence, while both still exist.
    app.GetWidgetManager()->InsertChild(&field);
    // Each input is processed before the next is sent, so that a focus change made by one key
    // already holds for the following one.
    const auto send = [&](const InputEvent& input) {
        app.MainWindowInput(input.to(w));
        app.ProcessDeferredInput(false);
    };
    send(InputEvent::pointer(InputKind::mouse_move, 10, 20));
    send(InputEvent::pointer(InputKind::button_down, 10, 20, Tulo::kClickLeft, Tulo::kHeldLeft));
    send(InputEvent::pointer(InputKind::button_up, 10, 20, Tulo::kClickLeft));
    // No widget has the focus yet, so this key reaches the layers above as plain 65, without the
    // typed mark.
    send(Key(InputKind::key_down, 'A'));
    app.GetWidgetManager()->SetFocusTo(&field);
    // With the field focused, 'B' arrives above as "66 typed". F5 also reaches the field but is
    // handed on unmarked. Escape is still marked although the field gives up the focus while
    // handling it, and 'C' then finds no focus and arrives as plain 67. The explicit types are
    // needed because the braced list must have a single element type.
    for (const std::uint32_t key : {std::uint32_t{'B'}, std::uint32_t{platform::vk_f5}, std::uint32_t{platform::vk_escape},
                                    std::uint32_t{'C'}})
        send(Key(InputKind::key_down, key));
    // Ctrl+Alt+K switches the developer keys: used up, it goes no further.
    send(Key(InputKind::key_down, platform::vk_control));
    // Ctrl and Alt are handed on as 17 and 18; the 'K' that completes the combination is what gets
    // used up.
    send(Key(InputKind::key_down, platform::vk_menu, Tulo::kSystemKey));
    send(Key(InputKind::key_down, 'K', Tulo::kSystemKey));
    EXPECT_TRUE(app.RunState().DebugKeysOn());
    // While a demo plays, its records stand in for the window's input.
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    // This key must leave no trace: the expected list ends with the 18 of the Alt key.
    send(Key(InputKind::key_down, 'D'));
    app.GetWidgetManager()->DetachChild(&field);

    // The events are turned into text so that a mismatch prints readably. Mouse input is written
    // with its position, as in "10,20", and a key with its code, as in "66 typed".
    std::vector<std::string> handed;
    for (const InputEvent& input : app.handed) {
        std::string line = std::to_string(static_cast<int>(input.kind)) + " ";
        line += input.is_mouse() ? std::to_string(input.x) + "," + std::to_string(input.y) : std::to_string(input.key);
        if (input.has(Tulo::kTypedIntoField))
            line += " typed";
        handed.push_back(line);
    }
    // Builds the same prefix as the loop above from the enumerator, so the expected list does not
    // depend on the numeric values of InputKind.
    const auto kind = [](InputKind k) { return std::to_string(static_cast<int>(k)) + " "; };
    EXPECT_EQ(handed, (std::vector<std::string>{
                          kind(InputKind::mouse_move) + "10,20", kind(InputKind::button_down) + "10,20",
                          kind(InputKind::button_up) + "10,20", kind(InputKind::key_down) + "65",
                          kind(InputKind::key_down) + "66 typed", kind(InputKind::key_down) + "116",
                          kind(InputKind::key_down) + "27 typed",  // by the focus the press met
                          kind(InputKind::key_down) + "67", kind(InputKind::key_down) + "17",
                          kind(InputKind::key_down) + "18"}));
    // The field saw three keys and nothing after Escape, since 'C', Ctrl and Alt came when it no
    // longer had the focus.
    EXPECT_EQ(field.keys, (std::vector<int>{'B', platform::vk_f5, platform::vk_escape}));
}

TEST(MainWindow, AltF4ClosesThroughTheLoopAndAltReturnDoesNotBeep)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    app.MainWindowInput(InputEvent::typed(u'\r', Tulo::kSystemKey).to(w));  // no beep, nothing queued
    EXPECT_TRUE(app.Window().DeferredInput().empty());
    // Alt and F4 are scripted instead of sent directly, so the close has to travel through the
    // loop, from the key press to the shutdown.
    headless.windows.script(Key(InputKind::key_down, platform::vk_menu, Tulo::kSystemKey).to(w));
    headless.windows.script(Key(InputKind::key_down, platform::vk_f4, Tulo::kSystemKey).to(w));
    // The limit of ten passes makes a close that never comes fail the expectation below instead of
    // hanging the test.
    for (int i = 0; i < 10 && !app.RunState().Shutdown(); ++i)
        app.PumpStep(nullptr);
    EXPECT_TRUE(app.RunState().Shutdown());
    EXPECT_TRUE(app.Demo().Stopped());
}

// The window takes the mouse capture on the first press and gives it up when the last held button
// is released. Left down, right down, right up leaves the left button held, so the capture stays;
// it ends with left up. The middle button then shows that a fresh press takes it again.
TEST(DeferredInput, CaptureStaysWhileAnotherButtonIsHeld)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    const struct {
        InputKind kind;
        int button;
        bool captured;
    } steps[] = {
        {InputKind::button_down, Tulo::kClickLeft, true},  {InputKind::button_down, Tulo::kClickRight, true},
        {InputKind::button_up, Tulo::kClickRight, true},   {InputKind::button_up, Tulo::kClickLeft, false},
        {InputKind::button_down, Tulo::kClickMiddle, true}, {InputKind::button_up, Tulo::kClickMiddle, false},
    };
    for (const auto& s : steps) {
        app.MainWindowInput(InputEvent::pointer(s.kind, 10, 10, s.button).to(w));
        app.ProcessDeferredInput(false);
        EXPECT_EQ(headless.windows.capture() == w, s.captured) << static_cast<int>(s.kind) << " " << s.button;
    }
    // No timer was sent here, so the mouse input alone has marked the mouse as inside the window.
    EXPECT_TRUE(app.Window().MouseInWindow());
}

TEST(DeferredInput, KeysSwitchScreenModeAndDeveloperKeys)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle w = app.Window().MainWindow();
    // The handle is asked for on each call, so a message sent after a screen mode switch carries
    // the handle that is current by then.
    const auto send = [&](InputKind kind, std::uint32_t key, std::uint32_t modifiers) {
        app.MainWindowInput(Key(kind, key, modifiers).to(app.Window().MainWindow()));
        app.ProcessDeferredInput(false);
    };
    constexpr std::uint32_t system = Tulo::kSystemKey;
    send(InputKind::key_down, platform::vk_menu, system);
    send(InputKind::key_down, platform::vk_return, system);  // Alt+Enter
    EXPECT_FALSE(app.Window().Windowed());
    EXPECT_FALSE(app.Window().FramedWindow());
    // The switch forgot the held keys: Alt is pressed again.
    send(InputKind::key_down, platform::vk_menu, system);
    send(InputKind::key_down, platform::vk_return, system);
    EXPECT_TRUE(app.Window().Windowed());

    send(InputKind::key_down, platform::vk_control, 0);
    send(InputKind::key_down, platform::vk_menu, system);
    send(InputKind::key_down, 'K', system);
    EXPECT_TRUE(app.RunState().DebugKeysOn());
    // The same combination switches the keys off again. Ctrl and Alt are still held from before,
    // so only 'K' is repeated.
    send(InputKind::key_down, 'K', system);
    EXPECT_FALSE(app.RunState().DebugKeysOn());
    send(InputKind::key_up, platform::vk_menu, system);
    send(InputKind::key_down, 'K', 0);
    EXPECT_FALSE(app.RunState().DebugKeysOn());  // Alt no longer held
    (void)w;
}

TEST(DeferredInput, MinimisingAndActivationChangeTheFocusOnce)
{
    // Counts the focus calls, so the test can tell one change from a repeated one, which a flag
    // could not show.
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
    const auto send = [&](InputKind kind, std::uintptr_t value) {
        app.MainWindowInput(Notice(kind, value).to(w));
        app.ProcessDeferredInput(false);
    };
    send(InputKind::activate, 1);
    // The later steps mean nothing unless the first activation took effect, so the test stops here
    // if it did not.
    ASSERT_TRUE(app.Window().FocusApplied());
    // The counts are compared with these starting values, so focus calls made while starting up do
    // not matter.
    const int gained = app.gained, lost = app.lost;
    send(InputKind::resize, platform::size_minimized);
    EXPECT_TRUE(app.Window().Minimized());
    EXPECT_EQ(app.lost, lost + 1);
    send(InputKind::activate, 0);  // still unfocused: no second loss
    EXPECT_EQ(app.lost, lost + 1);
    // The focus needs the window to be both active and not minimised. Restoring meets one
    // condition, and the gain comes with the activation that follows.
    send(InputKind::resize, platform::size_restored);
    EXPECT_EQ(app.gained, gained);  // restored but inactive
    send(InputKind::activate, 1);
    EXPECT_EQ(app.gained, gained + 1);
    send(InputKind::resize, platform::size_maximized);
    EXPECT_FALSE(app.Window().Windowed());  // maximising means full screen
}

TEST(DeferredInput, MovingTheWindowKeepsItsPositionForNextTime)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    headless.windows.move_window(app.Window().MainWindow(), 200, 150);
    // The notice carries no coordinates, its value being 0, so 200 and 150 can only come from the
    // window's actual place.
    app.MainWindowInput(Notice(InputKind::move).to(app.Window().MainWindow()));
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
    Tulo::testing::AppPartsAccess::SetRunning(app.RunState(), true);
    const auto client = headless.windows.client_rect_on_screen(app.Window().MainWindow());
    // The points are in screen coordinates, like the client rectangle they are built from. Its
    // right and bottom edges lie just outside, so right - 1, bottom - 1 is the last point inside.
    // The caption belongs to the window but not to the client area, and therefore counts as
    // outside.
    const struct {
        int x, y;
        bool inside;
    } steps[] = {{client.left + 5, client.top + 5, true},
                 {client.left + 5, client.top - 5, false},  // on the caption
                 {client.right - 1, client.bottom - 1, true},
                 {client.right + 50, client.top, false}};
    for (const auto& s : steps) {
        headless.windows.set_cursor(s.x, s.y);
        app.MainWindowInput(Notice(InputKind::timer, 100).to(app.Window().MainWindow()));
        app.ProcessDeferredInput(false);
        EXPECT_EQ(app.Window().MouseInWindow(), s.inside) << s.x << ',' << s.y;
    }
}

}  // namespace

namespace {

TEST(ScreenSaver, InputEndsTheProgram)
{
    const auto move = [](int x) { return platform::WindowEvent{InputEvent::pointer(InputKind::mouse_move, x, 1)}; };
    // Builds a raw system command message, with the command in the third member. It carries no
    // window yet; the loop below fills that in.
    const auto command = [](std::uintptr_t which) {
        return platform::WindowEvent{WindowMessage{platform::no_window, platform::wm_syscommand, which, 0}};
    };
    const platform::WindowEvent deactivation{Notice(InputKind::activate, 0)};
    // Small mouse movement is tolerated: three moves leave the saver running and the fourth ends
    // it, while one click, one key or the loss of activation ends it at once. A deactivation that
    // follows the monitor's power command does not count, as the last row shows.
    const struct {
        const char* name;
        std::vector<platform::WindowEvent> input;  // window 0: the main window
        bool closes;
    } cases[] = {
        {"three moves", {move(1), move(2), move(3)}, false},
        {"four moves", {move(1), move(2), move(3), move(4)}, true},
        {"a click", {InputEvent::pointer(InputKind::button_down, 0, 0, Tulo::kClickLeft)}, true},
        {"a key", {Key(InputKind::key_down, 'A')}, true},
        {"another program active", {deactivation}, true},
        {"the screen saver command", {command(platform::sc_screensave)}, false},
        {"after the monitor powered down", {command(platform::sc_monitorpower), deactivation}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::HeadlessServices headless;
        TestApp app(headless);
        Tulo::testing::AppPartsAccess::SetScreenSaverMode(app.RunState(), true);
        app.MakeMainWindow();
        // Each event is copied, because the table is constant and the real handle exists only
        // after MakeMainWindow. The visitor is generic since an event holds either an InputEvent
        // or a WindowMessage, and both have a window member.
        for (platform::WindowEvent event : c.input) {
            std::visit([&](auto& e) { e.window = app.Window().MainWindow(); }, event);
            headless.windows.script(event);
        }
        // Cases that should stay open use all 20 passes, which gives the scripted events time to
        // be handled before the result is read.
        for (int i = 0; i < 20 && !app.RunState().Shutdown(); ++i)
            app.PumpStep(nullptr);
        EXPECT_EQ(app.RunState().Shutdown(), c.closes);
    }
}

}  // namespace

namespace {

TEST(DemoPlaybackKeys, SteerSpeedPauseAndTarget)
{
    // A target of 0 means no jump. With a length of 20000, '0' goes to the end and '4' to 8000,
    // but the digits are not plain tenths: '5' gives 11000 and '9' gives 19500. 'n' goes one
    // update past the current count, 42 + 1 = 43. '+' and '-' multiply and divide the speed by
    // 1.5, and '=' leaves it at 1.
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
        Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
        Tulo::testing::AppPartsAccess::SetLength(app.Demo(), 20000);
        Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 42);
        // A typed character acts within this call. The results are read without
        // ProcessDeferredInput, unlike the key presses in the tests above.
        app.MainWindowInput(InputEvent::typed(static_cast<char16_t>(c.key)).to(app.Window().MainWindow()));
        EXPECT_DOUBLE_EQ(app.Timing().UpdateMultiplier(), c.multiplier);
        EXPECT_EQ(app.Timing().Paused(), c.paused);
        EXPECT_EQ(app.Demo().JumpTarget(), c.target);
        EXPECT_EQ(app.Demo().FastForward(), c.fast_forward);
    }
}

}  // namespace

