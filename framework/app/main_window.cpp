// The main window: made for the current screen mode, and its window procedure, which handles
// painting, cursor and system commands at once and queues input and state messages for the
// main loop (deferred_input.cpp).
#include "framework/app/tulo_app_base.h"

#include "framework/util/debug_output.h"
#include "framework/display/direct3d_tester.h"
#include "framework/display/display_interface.h"
#include "framework/surface/dd_image.h"
#include "framework/widgets/widget_manager.h"
#include "framework/util/format_text.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <optional>

namespace Tulo {

namespace {

constexpr std::uintptr_t kFrameTimerId = 100;

// Sorts a window message for ScreenSaverFilter, which is asked only in screen-saver mode. A close
// chosen as a system command is swallowed here, while a close that arrives as input ends the
// screen saver.
SaverInput SaverInputOf(const platform::WindowMessage& message)
{
    switch (message.message) {
    case platform::wm_syscommand:
        // Windows uses the low four bits of a system command itself, so they are masked off before
        // the comparison: 0x1233 compares as 0x1230.
        switch (message.wparam & 0xFFF0u) {
        case platform::sc_screensave:
        case platform::sc_close:
        case platform::sc_nextwindow:
        case platform::sc_prevwindow:
            return SaverInput::swallowed;
        default:
            return SaverInput::other;
        }
    case platform::wm_activate:
    case platform::wm_ncactivate:
        return message.wparam == 0 ? SaverInput::deactivation : SaverInput::other;
    default:
        return SaverInput::other;
    }
}

SaverInput SaverInputOf(const InputEvent& input)
{
    switch (input.kind) {
    case InputKind::mouse_move: return SaverInput::move;
    case InputKind::button_down:
        // A press ends it, a double click's second press does not.
        return input.button == kClickLeft || input.button == kClickRight || input.button == kClickMiddle ? SaverInput::press
                                                                                                           : SaverInput::other;
    case InputKind::key_down: return SaverInput::press;
    case InputKind::close: return SaverInput::close;
    // A value of 0 means the window lost the activation; gaining it does not end the screen saver.
    case InputKind::activate: return input.value == 0 ? SaverInput::deactivation : SaverInput::other;
    default: return SaverInput::other;
    }
}

}  // namespace

// The title is stored even without a window, because MakeMainWindow reads it when it creates the
// next one.
void TuloAppBase::TitleWindow(std::u16string title)
{
    mWindowState.SetWindowTitle(std::move(title));
    if (mWindowState.MainWindow() != platform::no_window)
        mServices.windows->set_window_title(mWindowState.MainWindow(), mWindowState.WindowTitle());
}

// Takes a ready window and devices from the caller and replaces any display there was. Unlike
// StartDisplay it reads no stored 3D choice and tries no other mode: the result code goes back as
// it is.
int TuloAppBase::StartDisplayOn(platform::WindowHandle window, platform::DisplayDevice* device,
                                platform::Direct3DDevice* device3D, bool use3D)
{
    mWindowState.SetMainWindow(window);
    mDisplayModes.SetDisplay(std::make_unique<DDInterface>(&mDisplayHost, device, device3D));
    mDisplayModes.Display()->SetUse3D(use3D);
    return mDisplayModes.InitDisplay();
}

// Replaces the main window by one for the current mode, then starts the display on it, brings the
// active and minimized states up to date and starts the frame timer. The display step needs the
// new window, so a failed creation returns before it.
void TuloAppBase::MakeMainWindow()
{
    auto& windows = *mServices.windows;
    // Taken back before it goes, so that the cursor thread no longer asks about it.
    if (const platform::WindowHandle old = mWindowState.ExchangeMainWindow(platform::no_window); old != platform::no_window)
        windows.destroy_window(old);
    platform::WindowOptions options;
    options.title = mWindowState.WindowTitle();
    options.client_width = mWindowState.Width();
    options.client_height = mWindowState.Height();
    // A demo is played in a framed window even when the application is set to full screen.
    // Otherwise a windowed application still gets the bare topmost window if it changes the
    // desktop mode.
    const bool fullScreen = !mDemo.PlayingDemo() && (!mWindowState.Windowed() || mWindowState.ChangeDesktopMode());
    if (fullScreen) {
        options.framed = false;
        options.topmost = true;
        options.visible = true;
        mWindowState.SetMainWindow(windows.create_window(options));
        mWindowState.SetFramedWindow(false);
    } else {
        options.framed = true;
        options.maximize_box = mWindowState.AllowMaximize();
        // The position is that of the outer frame, so the limits below use the outer size, not the
        // client size.
        const platform::ScreenRect outer = windows.outer_rect_for_client({0, 0, mWindowState.Width(), mWindowState.Height()}, true);
        const platform::ScreenRect work = windows.work_area();
        int x = 64, y = 64;
        if (mWindowState.PreferredX() != -1) {
            // Kept at least 4 pixels inside the work area.
            x = std::max(mWindowState.PreferredX(), work.left + 4);
            y = std::max(mWindowState.PreferredY(), work.top + 4);
            // The right and bottom limits come last and win when the window does not fit. With a
            // work area from 0 to 1920 and an outer width of 816, a preferred x of 1500 would end
            // at 2316, so x becomes 1920 - 816 - 4 = 1100.
            if (x + outer.width() >= work.right - 4)
                x = work.right - outer.width() - 4;
            if (y + outer.height() >= work.bottom - 4)
                y = work.bottom - outer.height() - 4;
        }
        options.x = x;
        options.y = y;
        mWindowState.SetMainWindow(windows.create_window(options));
        // A preferred x of -1 means no position is known: the window is centred across and set a
        // little above the middle. With 400 pixels of spare height it goes 152 below the top of
        // the work area (400 * 0.382 = 152.8, cut).
        if (mWindowState.MainWindow() != platform::no_window && mWindowState.PreferredX() == -1)
            windows.move_window(mWindowState.MainWindow(), work.left + (work.width() - outer.width()) / 2,
                                work.top + static_cast<int>(std::trunc((work.height() - outer.height()) * 0.382)));
        mWindowState.SetFramedWindow(true);
    }
    if (mWindowState.MainWindow() == platform::no_window)
        return;
    if (mRunState.ScreenSaverMode() && !mScreenSaver.cursorKnown)  // moves are counted from here
        mScreenSaver.cursorKnown = windows.cursor_position(mScreenSaver.cursorX, mScreenSaver.cursorY);
    // On false StartDisplay has already asked for another mode, so the focus and timer steps for
    // this window are left out.
    if (mDisplayModes.DisplayDevices() && mDisplayModes.DisplayDevices()->display && !StartDisplay())
        return;

    // Read before SetActive overwrites it, so that the focus is recomputed only on a change. A
    // window that was minimized recomputes it in any case, and the else keeps that from happening
    // twice.
    const bool wasActive = mWindowState.Active();
    mWindowState.SetActive(windows.active_window() == mWindowState.MainWindow());
    mWindowState.SetSizeMinimized(false);
    if (mWindowState.Minimized()) {
        if (mWindowState.MuteWhenMinimized())
            mSoundLevels.Unmute(true);
        mWindowState.SetMinimized(false);
        RecomputeFocus();
    } else if (mWindowState.Active() != wasActive) {
        RecomputeFocus();
    }
    windows.set_timer(mWindowState.MainWindow(), kFrameTimerId, static_cast<std::uint32_t>(mTiming.FrameTime()));
}

// Makes the display on first use, initialises it for the current window and sorts the result:
// success, a switch to another mode, or a message and the end of the program.
bool TuloAppBase::StartDisplay()
{
    // A display that already exists is kept for the new window, and the stored 3D choice is not
    // read again.
    if (!mDisplayModes.Display()) {
        mDisplayModes.SetDisplay(std::make_unique<DDInterface>(&mDisplayHost, mDisplayModes.DisplayDevices()->display.get(), mDisplayModes.DisplayDevices()->device3D.get()));
        // A stored choice replaces the automatic one; the 3D test still runs.
        bool stored3D = false;
        if (mSettings.ReadRegFlag("Is3D", &stored3D)) {
            if (mDisplayModes.Auto3D()) {
                mDisplayModes.SetAuto3D(false);
                mDisplayModes.SetTest3D(true);
            }
            if (stored3D)
                mDisplayModes.SetTest3D(true);
            mDisplayModes.Display()->SetUse3D(stored3D);
        }
    }
    const int result = mDisplayModes.InitDisplay();
    // A test run for the first time on this card: the choice is asked again at the end.
    if (mDisplayModes.Display()->mTester && mDisplayModes.Display()->mTester->mFirstRun)
        mSettings.DeleteRegValue("Is3D");
    if (mWindowState.Windowed() && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        // FullScreenFailed is set further down when full screen could not be had. With both modes
        // refused there is nothing left to try, and without this test the two would keep switching
        // to each other.
        if (mWindowState.FullScreenFailed()) {
            ShowFatalW(mProduct.GetString("PLEASE_SET_COLOR_DEPTH", u"Please set your desktop color depth to 16 bit."));
            ExitNow(1);
        }
        mWindowState.SetWindowedImpossible(true);
        mDisplayModes.SwitchScreenWindowed(false);
        return false;
    }
    if (!mWindowState.Windowed() && (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL)) {
        mWindowState.SetFullScreenFailed(true);
        mDisplayModes.SwitchScreenWindowed(true);
        return true;
    }
    if (result == DDInterface::RESULT_OK) {
        // The images are told only once the display is up, since each one reapplies its memory
        // options to it.
        mImages.CommitImagesPass();
        return true;
    }
    // A failure with 3D on is tried again without it; a known error code with 3D already off goes
    // on to the message below.
    if (result == DDInterface::RESULT_UNKNOWN || mDisplayModes.Display()->Is3D()) {
        mDisplayModes.SetDisplay3D(false, true);
        return false;
    }
    ShowFatalW(mProduct.GetString("FAILED_INIT_DIRECTDRAW", u"Failed to initialize DirectDraw: ")
               + platform::utf8_to_utf16(DDInterface::ResultToString(result) + " " + mDisplayModes.Display()->ErrorText()));
    // Must not return, as the function has no result to give after it.
    ExitNow(1);
}

// Changes only between window and full screen: the 3D state in use is passed on as it is.
void AppDisplayModes::SwitchScreenWindowed(bool windowed)
{
    mApp.SwitchScreen(windowed, mApp.IsDisplay3D(), false);
}

// Acts only when wparam is 0. A minimized window is restored first, because bringing it to the
// foreground does not open it.
void TuloAppBase::RaiseMainWindow(std::uintptr_t wparam, std::intptr_t lparam)
{
    if (wparam != 0 || mWindowState.MainWindow() == platform::no_window)
        return;
    auto& windows = *mServices.windows;
    if (windows.is_minimized(mWindowState.MainWindow()))
        windows.show_window(mWindowState.MainWindow(), platform::ShowCommand::restore);
    windows.set_foreground(mWindowState.MainWindow());
}

// The keys that steer a demo while it plays; MainWindowInput passes characters here only then, and
// leaves out those of system keys.
void TuloAppBase::HandlePlaybackCharacter(std::uintptr_t character)
{
    // Keys 4..9 aim at 120, 90, 60, 30, 10 and 5 seconds before the end.
    static constexpr std::int32_t kSecondsBeforeEnd[] = {120000, 90000, 60000, 30000, 10000, 5000};
    switch (character) {
    // The speed changes by a factor, so presses add up (1, 1.5, 2.25) and the same number of '-'
    // presses undoes them.
    case '+': mTiming.SetUpdateMultiplier(mTiming.UpdateMultiplier() * 1.5); break;
    case '-': mTiming.SetUpdateMultiplier(mTiming.UpdateMultiplier() / 1.5); break;
    case '=': mTiming.SetUpdateMultiplier(1.0); break;
    case '0': mDemo.SetJumpTarget(mDemo.Length()); break;
    case '4': case '5': case '6': case '7': case '8': case '9':
        // Jump targets count updates, so the milliseconds are divided by the frame time: at 10 ms
        // an update, '6' aims 60000 / 10 = 6000 updates before the end.
        mDemo.SetJumpTarget(mDemo.Length() - kSecondsBeforeEnd[character - '4'] / mTiming.FrameTime());
        break;
    case 'M': case 'm': mDemo.SetFastForward(true); break;
    case 'N': case 'n':
        // Steps a single update: the target is the next one, and the forced draw makes it visible.
        mDemo.SetJumpTarget(mTiming.UpdateCount() + 1);
        mDemo.SetForceDraw(true);
        break;
    case 'S': case 's': mSoundLevels.ToggleDemoSound(); break;
    case 'P': case 'p':
        mTiming.SetPaused(!mTiming.Paused());
        // The clock is read afresh and the pending time dropped, so the time spent paused is not
        // turned into a burst of updates on resuming.
        mTiming.SetLastTimeCheck(Now());
        mTiming.SetPendingTime(0.0);
        break;
    case 'J': case 'j': (void)AskJumpTime(); break;
    case 'L': case 'l': ShowDemoMarkerList(); break;
    default: break;
    }
}

// Decides what a message or input does to a running screen saver. A value means it is dealt with
// and goes no further; nullopt lets it take its usual way, which is also the case for the input
// that ends the screen saver.
std::optional<std::intptr_t> TuloAppBase::ScreenSaverFilter(SaverInput what, platform::WindowHandle window)
{
    auto& windows = *mServices.windows;
    ScreenSaverState& s = mScreenSaver;
    // Tested first, because the close posted below comes back through this filter and has to pass
    // instead of posting another.
    if (s.closing)
        return std::nullopt;
    if (!s.cursorKnown)
        s.cursorKnown = windows.cursor_position(s.cursorX, s.cursorY);
    switch (what) {
    case SaverInput::other: return std::nullopt;
    case SaverInput::swallowed: return 0;
    case SaverInput::move: {
        int x = 0, y = 0;
        // Windows can send mouse moves when the pointer has not moved, so only a changed position
        // counts.
        if (windows.cursor_position(x, y) && (x != s.cursorX || y != s.cursorY)) {
            s.cursorX = x;
            s.cursorY = y;
            ++s.moves;
        }
        // The first three real moves are swallowed; the fourth goes on to end the screen saver.
        if (s.moves < 4)
            return 0;  // a few small moves do not end it
        break;
    }
    case SaverInput::press:
    case SaverInput::close:
    case SaverInput::deactivation: break;
    }
    // Input for another window is left alone and does not end the screen saver.
    if (window != mWindowState.MainWindow())
        return std::nullopt;
    // Just after the monitor powered down the system sends activations and moves of its own.
    const bool systemNoise = what != SaverInput::press;
    // With the monitor command at tick 5000, a deactivation at 5600 is let through without
    // closing, while a key press at 5600 still closes. The seen flag is needed because a tick of 0
    // would look recent in the first second.
    if (systemNoise && s.monitorPowerSeen && Now() - s.monitorPowerTick < 1000)
        return std::nullopt;
    s.closing = true;
    windows.post_event(InputEvent::notice(InputKind::close).to(mWindowState.MainWindow()));
    return std::nullopt;
}

// Splits events in two: input goes to MainWindowInput, which queues it, and window messages go to
// MainWindowProc, whose answer is dropped here.
void TuloAppBase::DispatchWindowEvent(const platform::WindowEvent& event)
{
    if (const auto* input = std::get_if<InputEvent>(&event)) {
        if (input->kind == InputKind::mouse_move || input->kind == InputKind::button_down || input->kind == InputKind::button_up)
            mLoading.WakeCursorThread();  // it follows the pointer
        MainWindowInput(*input);
    }
    else
        (void)MainWindowProc(std::get<platform::WindowMessage>(event));
}

// Handles what cannot wait for the loop. A case that returns gives the system its answer; one that
// breaks goes on to the notify message test and then the default procedure.
std::intptr_t TuloAppBase::MainWindowProc(const platform::WindowMessage& message)
{
    auto& windows = *mServices.windows;
    if (mRunState.ScreenSaverMode()) {
        if (const auto handled = ScreenSaverFilter(SaverInputOf(message), message.window))
            return *handled;
    }
    switch (message.message) {
    case platform::wm_destroy:
        OutputDebugText(FormatText("DESTROYED HWND: %d\r\n", message.window));
        break;
    case platform::wm_enable:
        mWindowState.SetWindowDisabled(message.wparam == 0);
        break;
    case platform::wm_paint:
        if (!mRunState.Initialised() || mRunState.Closing())
            break;
        if (mRunState.Running()) {
            // The window lost what it showed: the whole frame goes again.
            if (mDisplayModes.Display())
                mDisplayModes.Display()->ShowWholeAtNextRedraw();
            PresentFrame(nullptr);
        }
        return 0;
    case platform::wm_queryopen:
        // Answering 0 refuses to open the minimized window while the main window is disabled.
        if (!IsMainWindowEnabled())
            return 0;
        break;
    case platform::wm_erasebkgnd:
        // Claims the background is erased, so that the system does not fill it before the frame is
        // painted.
        return 1;
    case platform::wm_endsession:
        CloseDown();
        break;
    case platform::wm_setcursor:
        if (!mRunState.Closing())
            ApplyCursor();
        // A nonzero answer keeps the default procedure from putting its own cursor back.
        return 1;
    case platform::wm_nclbuttondown: {
        // The default procedure runs the dragging itself and returns when it is over, so the timer
        // reset has to follow it.
        const std::intptr_t result = windows.default_window_proc(message);
        ResetUpdateTimer(false);  // the time spent dragging the window is not caught up
        return result;
    }
    case platform::wm_syscommand: {
        const std::uintptr_t command = message.wparam & 0xFFF0u;
        if (command == platform::sc_monitorpower) {
            // Noted even when the command is refused below, because ScreenSaverFilter measures its
            // quiet second from here.
            mScreenSaver.monitorPowerTick = Now();
            mScreenSaver.monitorPowerSeen = true;
            if (!mWindowState.AllowMonitorPowerOff() || !mLoading.Loaded())
                return 0;
        }
        // The system's screen saver is refused while loading runs and when the window has no
        // frame, as in full screen.
        if (command == platform::sc_screensave && (!mLoading.Loaded() || !mWindowState.FramedWindow()))
            return 0;
        break;
    }
    default:
        break;
    }
    // The notify message's number is known only at run time, so it cannot be a case above; 0 means
    // there is none.
    if (mWindowState.NotifyMessage() != 0 && message.message == mWindowState.NotifyMessage() && message.window == mWindowState.MainWindow()) {
        RaiseMainWindow(message.wparam, message.lparam);
        return 0;
    }
    return windows.default_window_proc(message);
}

// Takes one input through its filters in order: screen saver, system characters, system dialogs,
// debug keys. What passes them all is queued for the loop, and all but a close also goes to the
// default procedure.
void TuloAppBase::MainWindowInput(const InputEvent& input)
{
    auto& windows = *mServices.windows;
    // Tests whether the filter gave an answer, not what it is: an answer of 0 counts as handled
    // too.
    if (mRunState.ScreenSaverMode() && ScreenSaverFilter(SaverInputOf(input), input.window))
        return;
    // While a demo plays, the real window's activation does not change the active state.
    if (input.kind == InputKind::activate && !mDemo.PlayingDemo() && input.window == mWindowState.MainWindow())
        mWindowState.SetActive(input.value != 0);
    // A character of a system key (Alt with a letter) is the system's: no beep for the confirm
    // keys, nothing queued.
    if (input.kind == InputKind::character && input.has(kSystemKey))
        return;
    // While a system dialog is up its own loop has the input.
    if (mDialogs.InSystemPopup()) {
        // Returns before the shift, control and alt states are touched, so keys typed in the
        // dialog do not change them.
        windows.default_window_proc(input);
        return;
    }
    const bool keyDown = input.kind == InputKind::key_down;
    const bool keyUp = input.kind == InputKind::key_up;
    if (keyDown || keyUp) {
        if (input.key == platform::vk_shift)
            mWindowState.SetShiftDown(keyDown);
        else if (input.key == platform::vk_control)
            mWindowState.SetCtrlDown(keyDown);
        else if (input.key == platform::vk_menu)
            mWindowState.SetAltDown(keyDown);
    }
    // Comes after the modifier states are updated, since it is given them. A key it takes is
    // neither queued nor passed to the system.
    if (keyDown && HandleDebugKeyMods(input.key, mWindowState.CtrlDown(), mWindowState.AltDown()))
        return;
    if (mDemo.PlayingDemo() && !input.has(kSystemKey)) {
        if (input.kind == InputKind::character)
            HandlePlaybackCharacter(input.character);
        else if (keyDown)
            HandleDebugKey(input.key);
    }
    // The input waits for the loop (which acts on none of it while a demo plays: the demo's
    // records stand in for it).
    (void)mWindowState.DeferredInput().push(input);

    switch (input.kind) {
    case InputKind::resize:
        // Set at once, while the resize itself also waits in the queue.
        mWindowState.SetSizeMinimized(input.value == platform::size_minimized);
        break;
    case InputKind::close:
        OnCloseRequest();
        // The default procedure would answer a close by destroying the window before the loop had
        // seen it.
        return;  // the queued close does the work
    default:
        break;
    }
    windows.default_window_proc(input);
}

}  // namespace Tulo
