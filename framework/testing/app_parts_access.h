#pragma once
// What a test (or the fuzz target) puts into the application's parts that the program never
// sets from outside: a state the program reaches only as it runs (a flag the loop turns off, a
// count it keeps, a file it is told to play, a device or window of the test's own), set here
// directly so the test can start there.

#include "framework/app/tulo_app_base.h"
#include "framework/display/display_interface.h"
#include "framework/sound/music_interface.h"
#include "framework/sound/sound_manager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Tulo::testing {

struct AppPartsAccess {
    // The demo: whether one records or plays, its file, where playback stands.
    static void SetRecordingDemo(AppDemo& part, bool value) { part.SetRecordingDemo(value); }
    static void SetPlayingDemo(AppDemo& part, bool value) { part.SetPlayingDemo(value); }
    static void SetFileName(AppDemo& part, std::string value) { part.SetFileName(std::move(value)); }
    static void SetStem(AppDemo& part, std::string value) { part.SetStem(std::move(value)); }
    static void SetStopped(AppDemo& part, bool value) { part.SetStopped(value); }
    static void SetJumpTarget(AppDemo& part, std::int32_t value) { part.SetJumpTarget(value); }
    static void SetLoadingDone(AppDemo& part, bool value) { part.SetLoadingDone(value); }
    static void SetDemoMouseX(AppDemo& part, std::int32_t value) { part.SetDemoMouseX(value); }
    static void SetDemoMouseY(AppDemo& part, std::int32_t value) { part.SetDemoMouseY(value); }
    static void SetLength(AppDemo& part, std::int32_t value) { part.SetLength(value); }
    static void SetLastRecordUpdate(AppDemo& part, std::int32_t value) { part.SetLastRecordUpdate(value); }
    static void SetMarker(AppDemo& part, const std::string& name, std::int32_t update) { part.SetMarker(name, update); }
    static void SetWebPageURL(AppDialogs& part, std::string url) { part.SetWebPageURL(std::move(url)); }
    static void SetOpeningWebPage(AppDialogs& part, bool value) { part.SetOpeningWebPage(value); }
    // The display (null: a run without one), its 3D test and the cursors.
    static void SetDisplay(AppDisplayModes& part, std::unique_ptr<DDInterface> display) { part.SetDisplay(std::move(display)); }
    static void SetTest3D(AppDisplayModes& part, bool value) { part.SetTest3D(value); }
    static void SetCustomCursorsEnabled(AppDisplayModes& part, bool value) { part.SetCustomCursorsEnabled(value); }
    static void SetCursorImage(AppDisplayModes& part, int kind, Image* image) { part.SetCursorImage(kind, image); }
    static void SetMode3DChanged(AppDisplayModes& part, bool value) { part.SetMode3DChanged(value); }
    static void SetMinVideoMemory(AppDisplayModes& part, std::int32_t value) { part.SetMinVideoMemory(value); }
    static void SetPageFlip(AppDisplayModes& part, bool value) { part.SetPageFlip(value); }
    static void SetOverrideCursor(AppDisplayModes& part, std::optional<platform::SystemCursor> cursor) { part.SetOverrideCursor(cursor); }
    static void SetStartLoadingThread(AppLoading& part, bool value) { part.SetStartLoadingThread(value); }
    static void SetLoadingStarted(AppLoading& part, bool value) { part.SetLoadingStarted(value); }
    static void SetLoadingSteps(AppLoading& part, std::int32_t value) { part.SetLoadingSteps(value); }
    static void SetLoadingStepsDone(AppLoading& part, std::int32_t value) { part.SetLoadingStepsDone(value); }
    static void SetLoaded(AppLoading& part, bool value) { part.SetLoaded(value); }
    static void SetScreenSaverMode(AppRunState& part, bool value) { part.SetScreenSaverMode(value); }
    static void SetRunning(AppRunState& part, bool value) { part.SetRunning(value); }
    static void SetShutdown(AppRunState& part, bool value) { part.SetShutdown(value); }
    static void SetMainThreadId(AppRunState& part, std::uint32_t value) { part.SetMainThreadId(value); }
    static void SetAutoMuteCount(AppSoundLevels& part, std::int32_t value) { part.SetAutoMuteCount(value); }
    static void SetNoSound(AppSoundLevels& part, bool value) { part.SetNoSound(value); }
    // The stored levels as the settings would have read them (the device does not hear of them).
    static void SetMusicVolume(AppSoundLevels& part, double value) { part.SetMusicVolume(value); }
    static void SetSfxVolume(AppSoundLevels& part, double value) { part.SetSfxVolume(value); }
    static void SetMuteCount(AppSoundLevels& part, std::int32_t value) { part.SetMuteCount(value); }
    // Another sound manager or music interface (or none) in place of the run's own.
    static void SetSoundManager(AppSoundLevels& part, std::unique_ptr<SoundManager> manager) { part.SetSoundManager(std::move(manager)); }
    static void SetMusicInterface(AppSoundLevels& part, std::unique_ptr<MusicInterface> music) { part.SetMusicInterface(std::move(music)); }
    static void SetFrameTime(AppTiming& part, std::int32_t value) { part.SetFrameTime(value); }
    static void SetLoopDepth(AppTiming& part, std::int32_t value) { part.SetLoopDepth(value); }
    static void SetSoftVSyncWait(AppTiming& part, bool value) { part.SetSoftVSyncWait(value); }
    static void SetUpdateCount(AppTiming& part, std::int32_t value) { part.SetUpdateCount(value); }
    static void SetUpdateMultiplier(AppTiming& part, double value) { part.SetUpdateMultiplier(value); }
    static void SetPaused(AppTiming& part, bool value) { part.SetPaused(value); }
    static void SetStepState(AppTiming& part, StepState value) { part.SetStepState(value); }
    static void SetHadUpdate(AppTiming& part, bool value) { part.SetHadUpdate(value); }
    static void SetForcePresent(AppTiming& part, bool value) { part.SetForcePresent(value); }
    static void SetRefreshRate(AppTiming& part, std::int32_t value) { part.SetRefreshRate(value); }
    static void SetVSyncBroken(AppTiming& part, bool value) { part.SetVSyncBroken(value); }
    static void SetWaitForVSync(AppTiming& part, bool value) { part.SetWaitForVSync(value); }
    static void SetNextDrawTick(AppTiming& part, std::uint32_t value) { part.SetNextDrawTick(value); }
    static void SetIdlePause(AppTiming& part, IdlePause pause) { part.SetIdlePause(std::move(pause)); }
    static void SetMuteWhenMinimized(AppWindow& part, bool value) { part.SetMuteWhenMinimized(value); }
    // The main window (a test's own, or none) and its state as the window procedure would leave it.
    static void SetMainWindow(AppWindow& part, platform::WindowHandle window) { part.SetMainWindow(window); }
    static void SetPreferredX(AppWindow& part, std::int32_t value) { part.SetPreferredX(value); }
    static void SetPreferredY(AppWindow& part, std::int32_t value) { part.SetPreferredY(value); }
    static void SetWindowed(AppWindow& part, bool value) { part.SetWindowed(value); }
    static void SetFramedWindow(AppWindow& part, bool value) { part.SetFramedWindow(value); }
    static void SetWindowedImpossible(AppWindow& part, bool value) { part.SetWindowedImpossible(value); }
    static void SetActive(AppWindow& part, bool value) { part.SetActive(value); }
    static void SetMinimized(AppWindow& part, bool value) { part.SetMinimized(value); }
    static void SetMouseInWindow(AppWindow& part, bool value) { part.SetMouseInWindow(value); }
    static void SetLastInputTime(AppWindow& part, std::uint32_t value) { part.SetLastInputTime(value); }
    static void SetAuto3D(TuloAppBase& app, bool on) { app.DisplayModes().SetAuto3D(on); }
    static void SetUnattended(TuloAppBase& app, bool on) { app.RunState().SetUnattended(on); }
    // A demo file played from the update the test sets on; false (and nothing plays) when it
    // cannot be read.
    static bool PlayDemoFile(TuloAppBase& app, const std::string& path, std::string* error)
    {
        app.Demo().SetFileName(path);
        if (!app.Demo().LoadDemoFile(error))
            return false;
        app.Demo().SetPlayingDemo(true);
        return true;
    }
};

}  // namespace Tulo::testing
