#pragma once
// The loading and cursor threads: starting and ending them, the loading thread's progress and the
// cursor thread's switches, shared between the main loop and those threads. Owned by the
// application.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Tulo {

namespace testing { struct AppPartsAccess; }

class TuloAppBase;

class AppLoading {
public:
    explicit AppLoading(TuloAppBase& app) : mApp(app) {}
    AppLoading(const AppLoading&) = delete;
    AppLoading& operator=(const AppLoading&) = delete;

    // Starts the loading thread once: it runs the application's LoadingWork, then sets
    // mLoadingDone.
    void StartLoadingThread();
    // Waits for the loading thread to finish, checking every 20 ms. The run loop calls it on every
    // way out of it; an application that started the thread otherwise calls it first in its
    // destructor: the thread runs the application's LoadingWork.
    void WaitForLoadingThread();
    // How far the loading work is, 0 to 1 (1 once loaded).
    [[nodiscard]] double GetLoadingFraction();
    // Starts the cursor thread once: it keeps the cursor following the mouse between frames.
    void StartCursorThread();
    // Ends the cursor thread and waits for it. The run loop calls it as it returns; an application
    // that started the thread otherwise calls it first in its destructor: the thread calls
    // virtuals and reads members that the destructors tear down.
    void StopCursorThread();

    // Whether the first update starts the loading thread.
    [[nodiscard]] bool StartsLoadingThread() const { return mStartLoadingThread; }
    [[nodiscard]] bool LoadingStarted() const { return mLoadingStarted; }
    // The loading thread has finished its work (set by that thread).
    [[nodiscard]] bool LoadingDone() const { return mLoadingDone.load(); }
    // The main loop has taken over what the loading thread made.
    [[nodiscard]] bool Loaded() const { return mLoaded; }
    // The main loop sleeps between updates to leave the processor to the loading thread.
    [[nodiscard]] bool YieldToLoader() const { return mYieldToLoader; }
    // The cursor thread runs; asked to stop (read by that thread).
    [[nodiscard]] bool CursorThreadRunning() const { return mCursorThreadRunning.load(); }
    [[nodiscard]] bool CursorThreadStopAsked() const { return mCursorThreadStop.load(); }
    // Waits for the cursor thread once it was told to end (the run is shut down).
    void JoinCursorThread();
    // Ends the cursor thread's wait at once (the pointer moved, or the thread is to end).
    void WakeCursorThread();
    // The cursor thread: waits for a WakeCursorThread, at most `most`.
    void WaitForCursorWake(std::chrono::milliseconds most);
    // The tick count of the main loop's last pass over the window's events (any thread).
    [[nodiscard]] std::uint32_t LastPumpTick() const { return mLastPumpTick.load(); }

private:
    // Only the application changes these, as it runs.
    friend class TuloAppBase;
    friend struct testing::AppPartsAccess;
    void SetLoaded(bool value) { mLoaded = value; }
    void SetLastPumpTick(std::uint32_t tick) { mLastPumpTick.store(tick); }
    void SetStartLoadingThread(bool value) { mStartLoadingThread = value; }
    void SetLoadingStarted(bool value) { mLoadingStarted = value; }
    // The loading work's steps, all and done, for GetLoadingFraction.
    void SetLoadingSteps(std::int32_t value) { mLoadingSteps = value; }
    void SetLoadingStepsDone(std::int32_t value) { mLoadingStepsDone = value; }
    void SetYieldToLoader(bool value) { mYieldToLoader = value; }
    void SetCursorThreadRunning(bool value) { mCursorThreadRunning.store(value); }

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
    std::mutex mCursorWakeMutex;
    std::condition_variable mCursorWake;
    bool mCursorWoken = false;  // under mCursorWakeMutex
    std::atomic<std::uint32_t> mLastPumpTick{0};

    TuloAppBase& mApp;
};

}  // namespace Tulo
