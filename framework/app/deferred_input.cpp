// Input and window-state messages queued by the window procedure, acted on one at a time
// between update steps: mouse capture, the mouse over the window, focus and minimising,
// Alt+Enter, the developer-keys switch, the window position.
#include "framework/app/tulo_app_base.h"

#include "framework/widgets/widget_manager.h"

#include "platform/window_messages.h"

namespace Tulo {

namespace {

// Ctrl+Alt and this letter switch the developer keys on and off.
constexpr std::uintptr_t kDeveloperKeysLetter = platform::letter_key('K');

enum HeldButton : std::uint8_t { kLeft = 1, kRight = 2, kMiddle = 4 };

}  // namespace

bool TuloAppBase::ProcessDeferredInput(bool oneOnly)
{
    while (const std::optional<InputEvent> next = mWindowState.DeferredInput().take(InputReader::widgets)) {
        const InputEvent input = *next;
        if (mDemo.RecordingDemo() && !mRunState.Shutdown())
            mDemo.RecordDemoInput(input);
        if (!mDemo.PlayingDemo())
            ActOnDeferredInput(input);
        if (input.kind == InputKind::close && (input.window == mWindowState.MainWindow() || input.window == mWindowState.InvisibleWindow())) {
            mDemo.SetStopped(true);
            CloseDown();
        }
        if (oneOnly)
            break;
    }
    return !mWindowState.DeferredInput().empty(InputReader::widgets);
}

void TuloAppBase::ActOnDeferredInput(const InputEvent& input)
{
    auto& windows = *mServices.windows;
    switch (input.kind) {
    case InputKind::wheel:
        WidgetMouseWheel(input.wheel / platform::wheel_delta);
        return;
    case InputKind::mouse_move:
    case InputKind::button_down:
    case InputKind::button_up: {
        if (mRunState.Closing())
            return;
        mWindowState.SetLastInputTime(mTiming.LastTimerTick());
        int x = input.x;
        int y = input.y;
        MapToGameArea(x, y);
        WidgetMouseMove(x, y);
        if (!mWindowState.MouseInWindow()) {
            mDemo.RecordDemoPresence(true);
            mWindowState.SetMouseInWindow(true);
            ApplyCursor();
        }
        const std::uint8_t held = input.button == kClickMiddle ? kMiddle
                                  : input.button == kClickRight || input.button == kClickRightDouble ? kRight
                                                                                                     : kLeft;
        if (input.kind == InputKind::button_down) {
            windows.set_capture(input.window);
            mHeldMouseButtons |= held;
            WidgetMouseDown(x, y, input.button);
        } else if (input.kind == InputKind::button_up) {
            // The capture stays while another button is still held.
            if ((mHeldMouseButtons & ~held) == 0 && (mWidgetManager->mHeldButtons & ~held) == 0)
                windows.release_capture();
            mHeldMouseButtons &= static_cast<std::uint8_t>(~held);
            WidgetMouseUp(x, y, input.button);
        }
        return;
    }
    case InputKind::timer:
        if (!mRunState.Closing() && mRunState.Running())
            CheckTimer();
        break;
    case InputKind::key_up:
        mWindowState.SetLastInputTime(mTiming.LastTimerTick());
        WidgetKeyUp(input.key);
        break;
    case InputKind::character:
        mWindowState.SetLastInputTime(mTiming.LastTimerTick());
        WidgetKeyChar(input.character);
        break;
    case InputKind::key_down:
        mWindowState.SetLastInputTime(mTiming.LastTimerTick());
        HandleKeyDown(input);
        break;
    case InputKind::move:
        if (input.window == mWindowState.MainWindow() && mWindowState.Windowed() && !windows.is_minimized(mWindowState.MainWindow())) {
            const platform::ScreenRect r = windows.window_rect(mWindowState.MainWindow());
            mWindowState.SetPreferredX(r.left);
            mWindowState.SetPreferredY(r.top);
        }
        break;
    case InputKind::resize: {
        const bool minimized = input.value == platform::size_minimized;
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
    default:
        break;
    }
}

void TuloAppBase::HandleKeyDown(const InputEvent& input)
{
    const std::uintptr_t key = input.key;
    if (key == platform::vk_return && input.has(kSystemKey) && !mDisplayModes.ScreenModeLockedWindowed() &&
        !mDisplayModes.ScreenModeLockedFullScreen()) {
        mDisplayModes.SwitchScreenWindowed(!mWindowState.Windowed());
        ClearKeyStates();
        return;
    }
    if (key == kDeveloperKeysLetter && mWindowState.CtrlDown() && mWindowState.AltDown())
        mRunState.SetDebugKeysOn(!mRunState.DebugKeysOn());
    if (mRunState.DebugKeysOn() && HandleDebugKey(key))
        return;
    WidgetKeyDown(static_cast<std::uint32_t>(key));
}

void TuloAppBase::CheckTimer()
{
    auto& windows = *mServices.windows;
    const std::uint32_t now = Now();
    if (now - mTiming.LastTimerTick() > 500)
        mTiming.SetLastStallTick(now);
    mTiming.SetLastTimerTick(now);
    CheckWebPage(now);
    int x = 0, y = 0;
    const bool inside = mWindowState.MainWindow() != platform::no_window && windows.window_under_cursor() == mWindowState.MainWindow() &&
                        windows.cursor_position(x, y) && [&] {
                            const platform::ScreenRect r = windows.client_rect_on_screen(mWindowState.MainWindow());
                            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        }();
    if (inside != mWindowState.MouseInWindow()) {
        mDemo.RecordDemoPresence(inside);
        if (!inside) {
            const platform::ScreenRect r = windows.client_rect_on_screen(mWindowState.MainWindow());
            int exitX = x - r.left;
            int exitY = y - r.top;
            MapToGameArea(exitX, exitY);
            WidgetMouseExit(exitX, exitY);
        }
        mWindowState.SetMouseInWindow(inside);
        ApplyCursor();
    }
}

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
        mServices.windows->release_capture();
        mWidgetManager->ReleasePressed();
        mHeldMouseButtons = 0;
    }
}

void TuloAppBase::ClearKeyStates()
{
    mWindowState.SetShiftDown(false);
    mWindowState.SetCtrlDown(false);
    mWindowState.SetAltDown(false);
    mWidgetManager->mKeysDown.fill(false);
}

}  // namespace Tulo
