#pragma once
// Where the application's run stands: started, running, closing, shut down; the kind of run
// (screen saver, unattended, developer keys) and the thread it runs on. Owned by the application.

#include <atomic>
#include <cstdint>

namespace Tulo {

struct AppRunState {
    bool mScreenSaverMode = false;
    // Nobody answers a box in this run (no window, or the input comes from a script): boxes
    // take their default answer at once.
    bool mUnattended = false;
    bool mDebugKeysOn = false;
    bool mInitialised = false;
    bool mRunning = false;
    bool mClosing = false;
    std::atomic<bool> mShutdown{false};  // read by the cursor thread
    bool mUnwindLoops = false;
    bool mShutdownRequested = false;
    std::uint32_t mMainThreadId = 0;
};

}  // namespace Tulo
