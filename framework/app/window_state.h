#pragma once
// The main window: its handles, size, title and mode, and its state as the window procedure and
// the deferred input see it (focus, minimising, held modifier keys, what the window allows).
// Owned by the application.

#include "framework/image/rect.h"
#include "framework/input/input_event.h"
#include "framework/input/input_queue.h"
#include "framework/util/fraction.h"
#include "platform/window_system.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

namespace Tulo {

struct AppWindow {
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

    // The window's input and state notices in arrival order: the widgets' share is acted on
    // between update steps, a derived application's screens subscribe to theirs.
    InputQueue mDeferredInput;
    std::uint32_t mLastInputTime = 0;
};

}  // namespace Tulo
