#pragma once
// Where the application's run stands: started, running, closing, shut down; the kind of run
// (screen saver, unattended, developer keys) and the thread it runs on. Owned by the application.

#include <atomic>
#include <cstdint>

namespace Tulo {

namespace testing { struct AppPartsAccess; }

class AppRunState {
public:
    [[nodiscard]] bool ScreenSaverMode() const { return mScreenSaverMode; }
    [[nodiscard]] bool Unattended() const { return mUnattended; }
    // Nobody will answer a box in this run (no window, or a script gives the input).
    void RunUnattended() { mUnattended = true; }
    [[nodiscard]] bool DebugKeysOn() const { return mDebugKeysOn; }
    // The developer keys: on from the start of a run that asks for them, switched by their key.
    void TurnDebugKeysOn() { mDebugKeysOn = true; }
    void ToggleDebugKeys() { mDebugKeysOn = !mDebugKeysOn; }
    [[nodiscard]] bool Initialised() const { return mInitialised; }
    [[nodiscard]] bool Running() const { return mRunning; }
    [[nodiscard]] bool Closing() const { return mClosing; }
    [[nodiscard]] bool Shutdown() const { return mShutdown.load(); }
    [[nodiscard]] bool UnwindLoops() const { return mUnwindLoops; }
    [[nodiscard]] bool ShutdownRequested() const { return mShutdownRequested; }
    [[nodiscard]] std::uint32_t MainThreadId() const { return mMainThreadId; }

private:
    // Only the application changes these, as it runs.
    friend class TuloAppBase;
    friend struct testing::AppPartsAccess;
    void SetScreenSaverMode(bool value) { mScreenSaverMode = value; }
    void SetRunning(bool value) { mRunning = value; }
    void SetShutdown(bool value) { mShutdown.store(value); }
    void SetMainThreadId(std::uint32_t value) { mMainThreadId = value; }
    void SetUnattended(bool value) { mUnattended = value; }
    void SetInitialised(bool value) { mInitialised = value; }
    void SetClosing(bool value) { mClosing = value; }
    void SetUnwindLoops(bool value) { mUnwindLoops = value; }
    void SetShutdownRequested(bool value) { mShutdownRequested = value; }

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
