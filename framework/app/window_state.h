#pragma once
// The main window's state as the window procedure and the deferred input see it: focus,
// minimising, held modifier keys and what the window allows. The application base owns one; the
// window handle, its size and the windowed flag stay on the application itself.

#include <cstdint>

namespace Tulo {

struct WindowState {
    bool mActive = true;
    bool mMinimized = false;
    bool mMuteWhenMinimized = true;
    bool mFocusApplied = true;
    bool mMouseInWindow = false;
    bool mAllowMaximize = false;
    bool mFullScreenFailed = false;
    bool mWindowDisabled = false;
    bool mAllowMonitorPowerOff = true;
    bool mCtrlDown = false;
    bool mAltDown = false;
    bool mChangeDesktopMode = false;
    std::uint32_t mNotifyMessage = 0;
};

}  // namespace Tulo
