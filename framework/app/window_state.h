#pragma once
// The main window: its handles, size, title and mode, and its state as the window procedure and
// the deferred input see it (focus, minimising, held modifier keys, what the window allows).
// Owned by the application, which keeps it current; its state is read and set through the
// accessors below.

#include "framework/image/rect.h"
#include "framework/input/input_event.h"
#include "framework/input/input_queue.h"
#include "framework/util/fraction.h"
#include "platform/window_system.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace Tulo {

namespace testing { struct AppPartsAccess; }

class AppWindow {
public:
    // The main window and the hidden message window (null: none yet); the notice message.
    [[nodiscard]] std::uint32_t NotifyMessage() const { return mNotifyMessage; }
    [[nodiscard]] platform::WindowHandle MainWindow() const { return mMainWindow.load(); }
    // The handle given up (no_window afterwards), so that the cursor thread no longer asks about it.
    [[nodiscard]] platform::WindowHandle ExchangeMainWindow(platform::WindowHandle window) { return mMainWindow.exchange(window); }
    [[nodiscard]] platform::WindowHandle InvisibleWindow() const { return mInvisibleWindow; }

    // The title bar: the product's prefix and the title.
    [[nodiscard]] const std::string& TitlePrefix() const { return mTitlePrefix; }
    [[nodiscard]] const std::u16string& WindowTitle() const { return mWindowTitle; }

    // The client area: size in pixels, the full-screen colour depth and aspect ratio, where the
    // window should stand, and the game area the display fills inside it.
    [[nodiscard]] std::int32_t Width() const { return mWidth; }
    [[nodiscard]] std::int32_t Height() const { return mHeight; }
    // Sizes the game's drawing area (the window's client area), in pixels.
    void SizeDrawingArea(std::int32_t width, std::int32_t height)
    {
        mWidth = width;
        mHeight = height;
    }
    [[nodiscard]] std::int32_t ColorDepth() const { return mColorDepth; }
    [[nodiscard]] const Fraction& AspectRatio() const { return mAspectRatio; }
    [[nodiscard]] std::int32_t PreferredX() const { return mPreferredX; }
    [[nodiscard]] std::int32_t PreferredY() const { return mPreferredY; }
    [[nodiscard]] Rect GameArea() const { return mGameArea; }
    void SetGameArea(Rect value) { mGameArea = value; }

    // Windowed or full screen, and what the window allows.
    [[nodiscard]] bool AllowMaximize() const { return mAllowMaximize; }
    [[nodiscard]] bool FullScreenFailed() const { return mFullScreenFailed; }
    [[nodiscard]] bool AllowMonitorPowerOff() const { return mAllowMonitorPowerOff; }
    [[nodiscard]] bool ChangeDesktopMode() const { return mChangeDesktopMode; }
    [[nodiscard]] bool Windowed() const { return mWindowed; }
    [[nodiscard]] bool FramedWindow() const { return mFramedWindow; }
    [[nodiscard]] bool WindowedImpossible() const { return mWindowedImpossible; }

    // Focus as the window procedure and the deferred input see it.
    [[nodiscard]] bool Active() const { return mActive; }
    [[nodiscard]] bool Minimized() const { return mMinimized; }
    [[nodiscard]] bool MuteWhenMinimized() const { return mMuteWhenMinimized; }
    [[nodiscard]] bool FocusApplied() const { return mFocusApplied; }
    [[nodiscard]] bool MouseInWindow() const { return mMouseInWindow; }
    [[nodiscard]] bool WindowDisabled() const { return mWindowDisabled; }
    [[nodiscard]] bool SizeMinimized() const { return mSizeMinimized; }

    // The modifier keys held, as the window procedure saw them last.
    [[nodiscard]] bool ShiftDown() const { return mShiftDown; }
    [[nodiscard]] bool CtrlDown() const { return mCtrlDown; }
    [[nodiscard]] bool AltDown() const { return mAltDown; }

    // When input came last (the idle pause reads it).
    [[nodiscard]] std::uint32_t LastInputTime() const { return mLastInputTime; }
    // The window's input and state notices in arrival order, acted on between update steps and
    // handed on from there (the widgets, then the screens).
    [[nodiscard]] InputQueue& DeferredInput() { return mDeferredInput; }
    [[nodiscard]] const InputQueue& DeferredInput() const { return mDeferredInput; }

private:
    // Only the application changes these, as it runs.
    friend class TuloAppBase;
    friend class AppDemo;  // replays the recorded window mode
    friend struct testing::AppPartsAccess;
    void SetMainWindow(platform::WindowHandle window) { mMainWindow.store(window); }
    void SetPreferredX(std::int32_t value) { mPreferredX = value; }
    void SetPreferredY(std::int32_t value) { mPreferredY = value; }
    void SetWindowed(bool value) { mWindowed = value; }
    void SetFramedWindow(bool value) { mFramedWindow = value; }
    void SetWindowedImpossible(bool value) { mWindowedImpossible = value; }
    void SetActive(bool value) { mActive = value; }
    void SetMinimized(bool value) { mMinimized = value; }
    void SetMouseInWindow(bool value) { mMouseInWindow = value; }
    void SetLastInputTime(std::uint32_t value) { mLastInputTime = value; }
    void SetMuteWhenMinimized(bool value) { mMuteWhenMinimized = value; }
    void SetWindowTitle(std::u16string value) { mWindowTitle = std::move(value); }
    void SetInvisibleWindow(platform::WindowHandle value) { mInvisibleWindow = value; }
    void SetAspectRatio(Fraction value) { mAspectRatio = std::move(value); }
    void SetFullScreenFailed(bool value) { mFullScreenFailed = value; }
    void SetFocusApplied(bool value) { mFocusApplied = value; }
    void SetWindowDisabled(bool value) { mWindowDisabled = value; }
    void SetSizeMinimized(bool value) { mSizeMinimized = value; }
    void SetShiftDown(bool value) { mShiftDown = value; }
    void SetCtrlDown(bool value) { mCtrlDown = value; }
    void SetAltDown(bool value) { mAltDown = value; }

    bool mActive = true;
    bool mMinimized = false;
    bool mMuteWhenMinimized = true;
    bool mFocusApplied = true;
    bool mMouseInWindow = false;
    bool mAllowMaximize = false;
    bool mFullScreenFailed = false;
    bool mWindowDisabled = false;
    bool mAllowMonitorPowerOff = true;
    bool mShiftDown = false;
    bool mCtrlDown = false;
    bool mAltDown = false;
    bool mChangeDesktopMode = false;
    std::uint32_t mNotifyMessage = 0;
    // Read by the cursor thread. The main thread stores no_window before it destroys the window
    // and the new handle once it exists; the cursor thread reads the handle once per pass and
    // asks the window system only what it may ask from any thread (see window_system.h).
    std::atomic<platform::WindowHandle> mMainWindow{platform::no_window};
    platform::WindowHandle mInvisibleWindow = platform::no_window;
    std::string mTitlePrefix;
    std::u16string mWindowTitle = u"TuloApp";
    std::int32_t mWidth = 640;
    std::int32_t mHeight = 480;
    std::int32_t mColorDepth = 32;
    Fraction mAspectRatio{4, 3};
    std::int32_t mPreferredX = -1;
    std::int32_t mPreferredY = -1;
    Rect mGameArea;
    bool mWindowed = true;
    bool mSizeMinimized = false;
    bool mFramedWindow = true;
    bool mWindowedImpossible = false;
    std::uint32_t mLastInputTime = 0;
    InputQueue mDeferredInput;
};

}  // namespace Tulo
