// Input and window-state messages queued by the window procedure, acted on one at a time
// between update steps: mouse capture, the mouse over the window, focus and minimising,
// Alt+Enter, the developer-keys switch, the window position.
#include "framework/app/tulo_app_base.h"

#include "framework/widgets/widget_manager.h"

namespace Tulo {

namespace {

// Ctrl+Alt and this letter switch the developer keys on and off.
constexpr std::uintptr_t kDeveloperKeysLetter = 'K';

enum HeldButton : std::uint8_t { kLeft = 1, kRight = 2, kMiddle = 4 };

}  // namespace

bool TuloAppBase::ProcessDeferredInput(bool oneOnly)
{
    while (!mDeferredInput.empty()) {
        const DeferredMessage message = mDeferredInput.front();
        mDeferredInput.pop_front();
        if (mDemo.mRecordingDemo && !mShutdown)
            RecordDemoMessage(message);
        if (!mDemo.mPlayingDemo)
            ActOnDeferredMessage(message);
        if (message.message == platform::wm_close &&
            (message.window == mWindowState.mMainWindow || message.window == mWindowState.mInvisibleWindow)) {
            mDemo.mStopped = true;
            CloseDown();
        }
        if (oneOnly)
            break;
    }
    return !mDeferredInput.empty();
}

void TuloAppBase::ActOnDeferredMessage(const DeferredMessage& message)
{
    auto& windows = *mServices.windows;
    const std::uint32_t m = message.message;
    if (m == platform::wm_mousewheel) {
        WidgetMouseWheel(static_cast<std::int16_t>((message.wparam >> 16) & 0xFFFF) / 120);
        return;
    }
    if (m >= platform::wm_mousemove && m <= platform::wm_mbuttonup) {
        if (mClosing)
            return;
        mLastInputTime = mTiming.mLastTimerTick;
        int x = platform::signed_low_word(message.lparam);
        int y = platform::signed_high_word(message.lparam);
        MapToGameArea(x, y);
        WidgetMouseMove(x, y);
        if (!mWindowState.mMouseInWindow) {
            RecordDemoPresence(true);
            mWindowState.mMouseInWindow = true;
            ApplyCursor();
        }
        const auto press = [&](std::uint8_t button, int code) {
            windows.set_capture(message.window);
            mHeldMouseButtons |= button;
            WidgetMouseDown(x, y, code);
        };
        const auto release = [&](std::uint8_t button, int code) {
            // The capture stays while another button is still held.
            if ((mHeldMouseButtons & ~button) == 0 && (mWidgetManager->mHeldButtons & ~button) == 0)
                windows.release_capture();
            mHeldMouseButtons &= static_cast<std::uint8_t>(~button);
            WidgetMouseUp(x, y, code);
        };
        switch (m) {
        case platform::wm_lbuttondown: press(kLeft, 1); break;
        case platform::wm_lbuttondblclk: press(kLeft, 2); break;
        case platform::wm_lbuttonup: release(kLeft, 1); break;
        case platform::wm_rbuttondown: press(kRight, -1); break;
        case platform::wm_rbuttondblclk: press(kRight, -2); break;
        case platform::wm_rbuttonup: release(kRight, -1); break;
        case platform::wm_mbuttondown: press(kMiddle, 3); break;
        case platform::wm_mbuttonup: release(kMiddle, 3); break;
        default: break;
        }
        return;
    }
    switch (m) {
    case platform::wm_timer:
        if (!mClosing && mRunning)
            CheckTimer();
        break;
    case platform::wm_keyup:
    case platform::wm_syskeyup:
        mLastInputTime = mTiming.mLastTimerTick;
        WidgetKeyUp(static_cast<std::uint32_t>(message.wparam));
        break;
    case platform::wm_char:
        mLastInputTime = mTiming.mLastTimerTick;
        WidgetKeyChar(static_cast<char16_t>(message.wparam));
        break;
    case platform::wm_keydown:
    case platform::wm_syskeydown:
        mLastInputTime = mTiming.mLastTimerTick;
        HandleKeyDown(message);
        break;
    case platform::wm_move:
        if (message.window == mWindowState.mMainWindow && mWindowState.mWindowed && !windows.is_minimized(mWindowState.mMainWindow)) {
            const platform::ScreenRect r = windows.window_rect(mWindowState.mMainWindow);
            mWindowState.mPreferredX = r.left;
            mWindowState.mPreferredY = r.top;
        }
        break;
    case platform::wm_size: {
        const bool minimized = message.wparam == platform::size_minimized;
        if (message.window == mWindowState.mMainWindow && !mShutdown && minimized != mWindowState.mMinimized) {
            mWindowState.mMinimized = minimized;
            if (!minimized) {
                if (mWindowState.mMuteWhenMinimized)
                    mSoundLevels.Unmute(true);
                WidgetMarkAllDirty();
            } else if (mWindowState.mMuteWhenMinimized) {
                mSoundLevels.Mute(true);
            }
            RecomputeFocus();
        }
        if (message.wparam == platform::size_maximized)
            SwitchScreenWindowed(false);  // maximising means full screen
        break;
    }
    case platform::wm_activateapp:
        if (message.window == mWindowState.mMainWindow && !mClosing && !mShutdown) {
            RecomputeFocus();
            if (mWindowState.mActive && !mWindowState.mWindowed)
                WidgetMarkAllDirty();
            if (mDialogs.mOpeningWebPage && !mWindowState.mActive)
                OnWebPageOpened(mDialogs.mWebPageURL);  // the browser took the focus: the page is up
        }
        break;
    case platform::wm_syscolorchange:
    case platform::wm_displaychange:
        mWidgetManager->SystemSettingsChangedTree();
        mWidgetManager->InvalidateTree();
        break;
    default:
        break;
    }
}

void TuloAppBase::HandleKeyDown(const DeferredMessage& message)
{
    const std::uintptr_t key = message.wparam;
    if (key == platform::vk_return && message.message == platform::wm_syskeydown && !mDisplayModes.mScreenModeLockedWindowed &&
        !mDisplayModes.mScreenModeLockedFullScreen) {
        SwitchScreenWindowed(!mWindowState.mWindowed);
        ClearKeyStates();
        return;
    }
    if (key == kDeveloperKeysLetter && mWindowState.mCtrlDown && mWindowState.mAltDown)
        mDebugKeysOn = !mDebugKeysOn;
    if (mDebugKeysOn && HandleDebugKey(key))
        return;
    WidgetKeyDown(static_cast<std::uint32_t>(key));
}

void TuloAppBase::CheckTimer()
{
    auto& windows = *mServices.windows;
    const std::uint32_t now = Now();
    if (now - mTiming.mLastTimerTick > 500)
        mTiming.mLastStallTick = now;
    mTiming.mLastTimerTick = now;
    CheckWebPage(now);
    int x = 0, y = 0;
    const bool inside = mWindowState.mMainWindow != platform::no_window && windows.window_under_cursor() == mWindowState.mMainWindow &&
                        windows.cursor_position(x, y) && [&] {
                            const platform::ScreenRect r = windows.client_rect_on_screen(mWindowState.mMainWindow);
                            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        }();
    if (inside != mWindowState.mMouseInWindow) {
        RecordDemoPresence(inside);
        if (!inside) {
            const platform::ScreenRect r = windows.client_rect_on_screen(mWindowState.mMainWindow);
            int exitX = x - r.left;
            int exitY = y - r.top;
            MapToGameArea(exitX, exitY);
            WidgetMouseExit(exitX, exitY);
        }
        mWindowState.mMouseInWindow = inside;
        ApplyCursor();
    }
}

void TuloAppBase::RecomputeFocus()
{
    const bool effective = mWindowState.mActive && !mWindowState.mMinimized;
    if (effective == mWindowState.mFocusApplied)
        return;
    mWindowState.mFocusApplied = effective;
    if (effective) {
        if (mWindowState.mMuteWhenMinimized)
            mSoundLevels.Unmute(true);
        mWidgetManager->WindowFocusGained();
        OnGainFocus();
    } else {
        if (mWindowState.mMuteWhenMinimized)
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
    mWindowState.mShiftDown = false;
    mWindowState.mCtrlDown = false;
    mWindowState.mAltDown = false;
    mWidgetManager->mKeysDown.fill(false);
}

}  // namespace Tulo
