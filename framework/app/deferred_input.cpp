// Input and window-state events queued by the window procedure, acted on one at a time between
// update steps: mouse capture, the mouse over the window, focus and minimising, the application
// base's keys (developer_keys.h), the window position; the input then goes its one way on, to
// the widgets and the screens above (DeliverInput).
#include "framework/app/tulo_app_base.h"

#include "framework/app/developer_keys.h"
#include "framework/widgets/widget_manager.h"

#include "platform/window_messages.h"

namespace Tulo {

namespace {

// Bits of mHeldMouseButtons, so that several buttons can be held at once.
enum HeldButton : std::uint8_t { kLeft = 1, kRight = 2, kMiddle = 4 };

}  // namespace

// Takes an event off the queue before acting on it, so one queued by a handler is met in a later
// pass of the same loop. With oneOnly a single event is handled; the result tells whether more are
// waiting.
bool TuloAppBase::ProcessDeferredInput(bool oneOnly)
{
    while (const std::optional<InputEvent> next = mWindowState.DeferredInput().take()) {
        InputEvent input = *next;
        // A recording keeps no input times, so the run it records goes without them too: its
        // playback then measures whatever the recorded run measured (a telegraph key's press).
        if (mDemo.RecordingDemo())
            input.time_ms = 0;
        if (mDemo.RecordingDemo() && !mRunState.Shutdown())
            mDemo.RecordDemoInput(input);
        // During playback live input is taken off the queue and dropped, so it cannot disturb the
        // demo. The close test below stands outside this condition, so the window can still be
        // closed then.
        if (!mDemo.PlayingDemo())
            ActOnDeferredInput(input);
        if (input.kind == InputKind::close && (input.window == mWindowState.MainWindow() || input.window == mWindowState.InvisibleWindow())) {
            mDemo.SetStopped(true);
            CloseDown();
        }
        if (oneOnly)
            break;
    }
    return !mWindowState.DeferredInput().empty();
}

// Pointer moves, buttons and keys refresh the last input time; the wheel and the hover and leave
// events do not. Mouse moves and buttons are ignored once the application is closing, while keys
// still go through.
void TuloAppBase::ActOnDeferredInput(const InputEvent& input)
{
    auto& windows = *mServices.windows;
    switch (input.kind) {
    case InputKind::mouse_move:
    case InputKind::button_down:
    case InputKind::button_up: {
        if (mRunState.Closing())
            return;
        mWindowState.SetLastInputTime(mTiming.LastTimerTick());
        // The widgets hear where a press is before the press itself.
        if (input.kind == InputKind::mouse_move)
            DeliverInput(input);
        else
            mWidgetManager->PointerMoved(input.x, input.y);
        if (!mWindowState.MouseInWindow()) {
            mDemo.RecordDemoPresence(true);
            mWindowState.SetMouseInWindow(true);
            ApplyCursor();
        }
        // Whatever is neither middle nor right counts as left. A mouse move gets a value here too,
        // but does not use it.
        const std::uint8_t held = input.button == kClickMiddle ? kMiddle
                                  : input.button == kClickRight || input.button == kClickRightDouble ? kRight
                                                                                                     : kLeft;
        if (input.kind == InputKind::button_down) {
            windows.set_capture(input.window);
            mHeldMouseButtons |= held;
            DeliverInput(input);
        } else if (input.kind == InputKind::button_up) {
            // The capture stays while another button is still held.
            if ((mHeldMouseButtons & ~held) == 0 && (mWidgetManager->mHeldButtons & ~held) == 0)
                windows.release_capture();
            // The bit goes only after the capture test, which masks out the released button
            // itself. With left and right held (3), releasing right leaves 1 and the capture
            // stays; releasing left then leaves 0 and the capture ends, if the widget manager
            // holds no other button either.
            mHeldMouseButtons &= static_cast<std::uint8_t>(~held);
            DeliverInput(input);
        }
        return;
    }
    case InputKind::wheel:
    case InputKind::frame_mouse_move:
    case InputKind::mouse_hover:
    case InputKind::mouse_leave:
        DeliverInput(input);
        return;
    case InputKind::timer:
        if (!mRunState.Closing() && mRunState.Running())
            CheckTimer();
        break;
    case InputKind::key_up:
    case InputKind::character:
        mWindowState.SetLastInputTime(mTiming.LastTimerTick());
        DeliverInput(input);
        break;
    case InputKind::key_down:
        mWindowState.SetLastInputTime(mTiming.LastTimerTick());
        // A key the application used itself does not reach the widgets.
        if (!HandleKeyDown(input))
            DeliverInput(input);
        break;
    case InputKind::move:
        // The position is kept only from a windowed, unminimised main window, so full screen and
        // minimising leave the last windowed place untouched.
        if (input.window == mWindowState.MainWindow() && mWindowState.Windowed() && !windows.is_minimized(mWindowState.MainWindow())) {
            const platform::ScreenRect r = windows.window_rect(mWindowState.MainWindow());
            mWindowState.SetPreferredX(r.left);
            mWindowState.SetPreferredY(r.top);
        }
        break;
    case InputKind::resize: {
        const bool minimized = input.value == platform::size_minimized;
        // Acts only when the minimised state really changes. Mutes are counted, so a repeated
        // resize event would otherwise add one that no restore takes back. RecomputeFocus counts
        // its own mute for the lost focus, separate from this one.
        if (input.window == mWindowState.MainWindow() && !mRunState.Shutdown() && minimized != mWindowState.Minimized()) {
            mWindowState.SetMinimized(minimized);
            if (!minimized) {
                if (mWindowState.MuteWhenMinimized())
                    mSoundLevels.Unmute(true);
                WidgetMarkAllDirty();
            } else if (mWindowState.MuteWhenMinimized()) {
                mSoundLevels.Mute(true);
            }
            RecomputeFocus();
        }
        if (input.value == platform::size_maximized)
            mDisplayModes.SwitchScreenWindowed(false);  // maximising means full screen
        break;
    }
    case InputKind::activate:
        if (input.window == mWindowState.MainWindow() && !mRunState.Closing() && !mRunState.Shutdown()) {
            RecomputeFocus();
            if (mWindowState.Active() && !mWindowState.Windowed())
                WidgetMarkAllDirty();
            if (mDialogs.OpeningWebPage() && !mWindowState.Active())
                OnWebPageOpened(mDialogs.WebPageURL());  // the browser took the focus: the page is up
        }
        break;
    case InputKind::colors_change:
    case InputKind::display_change:
        mWidgetManager->SystemSettingsChangedTree();
        mWidgetManager->InvalidateTree();
        break;
    case InputKind::close:
        break;
    }
}

unsigned TuloAppBase::HeldModifiers() const
{
    return (IsKeyHeld(platform::vk_shift) ? kShiftHeld : 0) | (IsKeyHeld(platform::vk_control) ? kCtrlHeld : 0) |
           (IsKeyHeld(platform::vk_menu) ? kAltHeld : 0);
}

bool TuloAppBase::HandleKeyDown(const InputEvent& input)
{
    // The developer keys' bindings are looked up with their switch set only while those keys are
    // on.
    const unsigned switches = mRunState.DebugKeysOn() ? kDeveloperKeys : 0;
    const KeyBinding<DeveloperKeyAction>* bound = FindKeyBinding(DeveloperKeys(), input.key, HeldModifiers(), switches);
    if (!bound)
        return false;
    switch (bound->action) {
    case DeveloperKeyAction::switch_full_screen:
        // A locked screen mode leaves Alt+Return to whoever else reads it.
        if (mDisplayModes.ScreenModeLockedWindowed() || mDisplayModes.ScreenModeLockedFullScreen())
            return false;
        mDisplayModes.SwitchScreenWindowed(!mWindowState.Windowed());
        // Forgets the keys that made the switch, so that they do not stay down for the widgets.
        ClearKeyStates();
        return true;
    case DeveloperKeyAction::switch_developer_keys:
        mRunState.ToggleDebugKeys();
        return true;
    case DeveloperKeyAction::close_window:
        return true;  // the window procedure handed it to the system, which closes the window
    default:
        // With the developer keys off this is false without calling HandleDebugKey, and the key
        // goes on to the widgets.
        return mRunState.DebugKeysOn() && HandleDebugKey(input.key);
    }
}

void TuloAppBase::CheckTimer()
{
    auto& windows = *mServices.windows;
    const std::uint32_t now = Now();
    // More than 500 ms between two timer events counts as a stall: from 10000 to 10600 it is
    // noted, from 10000 to 10500 it is not. The unsigned difference stays right when the tick
    // count wraps.
    if (now - mTiming.LastTimerTick() > 500)
        mTiming.SetLastStallTick(now);
    // This tick is also what ActOnDeferredInput stores as the last input time, so that time is
    // only as fine as the timer.
    mTiming.SetLastTimerTick(now);
    CheckWebPage(now);
    int x = 0, y = 0;
    // The window under the cursor is asked for first, so a spot covered by another window is not
    // inside. The rectangle then excludes the window's frame; its right and bottom edges lie
    // outside.
    const bool inside = mWindowState.MainWindow() != platform::no_window && windows.window_under_cursor() == mWindowState.MainWindow() &&
                        windows.cursor_position(x, y) && [&] {
                            const platform::ScreenRect r = windows.client_rect_on_screen(mWindowState.MainWindow());
                            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        }();
    // Entering is usually noticed by a mouse event first; this check finds the pointer leaving,
    // and acts only on a change.
    if (inside != mWindowState.MouseInWindow()) {
        mDemo.RecordDemoPresence(inside);
        if (!inside) {
            const platform::ScreenRect r = windows.client_rect_on_screen(mWindowState.MainWindow());
            InputEvent exit = InputEvent::pointer(InputKind::mouse_leave, x - r.left, y - r.top).to(mWindowState.MainWindow());
            windows.map_pointer(exit.window, exit.x, exit.y);
            DeliverInput(exit);
        }
        mWindowState.SetMouseInWindow(inside);
        ApplyCursor();
    }
}

// The window has the focus when it is active and not minimised. Both activate and resize events
// lead here, and the stored result makes each change act once: if minimising has already taken the
// focus, the loss of activation that follows returns early. That keeps the mute and unmute calls
// below in step.
void TuloAppBase::RecomputeFocus()
{
    const bool effective = mWindowState.Active() && !mWindowState.Minimized();
    if (effective == mWindowState.FocusApplied())
        return;
    mWindowState.SetFocusApplied(effective);
    if (effective) {
        if (mWindowState.MuteWhenMinimized())
            mSoundLevels.Unmute(true);
        mWidgetManager->WindowFocusGained();
        OnGainFocus();
    } else {
        if (mWindowState.MuteWhenMinimized())
            mSoundLevels.Mute(true);
        mWidgetManager->WindowFocusLost();
        OnLoseFocus();
        // The capture, the widgets' pressed state and the held buttons are dropped together, since
        // the release of a button may go to another window. A bit left in the mask would keep the
        // capture from ending at a later release.
        mServices.windows->release_capture();
        mWidgetManager->ReleasePressed();
        mHeldMouseButtons = 0;
    }
}

// Clears the window state's modifier flags and the widget manager's key table together, so the two
// agree that nothing is down.
void TuloAppBase::ClearKeyStates()
{
    mWindowState.SetShiftDown(false);
    mWindowState.SetCtrlDown(false);
    mWindowState.SetAltDown(false);
    mWidgetManager->mKeysDown.fill(false);
}

}  // namespace Tulo
