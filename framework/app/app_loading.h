#pragma once
// The loading and cursor threads: starting and ending them, the loading thread's progress and the
// cursor thread's switches, shared between the main loop and those threads. Owned by the
// application.

#include <atomic>
#include <cstdint>
#include <thread>

namespace Tulo {

class TuloAppBase;

class AppLoading {
public:
    explicit AppLoading(TuloAppBase& app) : mApp(app) {}
    AppLoading(const AppLoading&) = delete;
    AppLoading& operator=(const AppLoading&) = delete;

    // Starts the loading thread once: it runs the application's LoadingWork, then sets
    // mLoadingDone.
    void StartLoadingThread();
    // Waits for the loading thread to finish, checking every 20 ms.
    void WaitForLoadingThread();
    // How far the loading work is, 0 to 1 (1 once loaded).
    [[nodiscard]] double GetLoadingFraction();
    // Starts the cursor thread once: it keeps the cursor following the mouse between frames.
    void StartCursorThread();
    // Ends the cursor thread and waits for it. A derived application calls it first in its
    // destructor: the thread calls virtuals and reads members that the destructors tear down.
    void StopCursorThread();

    bool mStartLoadingThread = true;
    bool mLoadingStarted = false;
    std::atomic<bool> mLoadingDone{false};  // written by the loading thread
    bool mLoaded = false;
    bool mYieldToLoader = false;
    std::int32_t mLoadingSteps = 0;
    std::int32_t mLoadingStepsDone = 0;
    std::atomic<bool> mCursorThreadRunning{false};  // cleared by the cursor thread as it ends
    std::atomic<bool> mCursorThreadStop{false};     // read by the cursor thread
    std::thread mLoadingThread;
    std::thread mCursorThread;

private:
    TuloAppBase& mApp;
};

}  // namespace Tulo
