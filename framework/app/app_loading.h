#pragma once
// The loading thread's progress and the cursor thread's switches, shared between the main loop
// and those threads. Owned by the application.

#include <atomic>
#include <cstdint>

namespace Tulo {

struct AppLoading {
    bool mStartLoadingThread = true;
    bool mLoadingStarted = false;
    std::atomic<bool> mLoadingDone{false};  // written by the loading thread
    bool mLoaded = false;
    bool mYieldToLoader = false;
    std::int32_t mLoadingSteps = 0;
    std::int32_t mLoadingStepsDone = 0;
    std::atomic<bool> mCursorThreadRunning{false};  // cleared by the cursor thread as it ends
    std::atomic<bool> mCursorThreadStop{false};     // read by the cursor thread
};

}  // namespace Tulo
