#pragma once
// What a test (or the fuzz target) puts into the application's parts that the program never
// sets from outside: a state the program reaches only as it runs (a flag the loop turns off, a
// count it keeps, a file it is told to play), set here directly so the test can start there.

#include "framework/app/tulo_app_base.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Tulo::testing {

struct AppPartsAccess {
    static void SetLength(AppDemo& part, std::int32_t value) { part.SetLength(value); }
    static void SetLastRecordUpdate(AppDemo& part, std::int32_t value) { part.SetLastRecordUpdate(value); }
    static void SetMarker(AppDemo& part, const std::string& name, std::int32_t update) { part.SetMarker(name, update); }
    static void SetWebPageURL(AppDialogs& part, std::string url) { part.SetWebPageURL(std::move(url)); }
    static void SetMode3DChanged(AppDisplayModes& part, bool value) { part.SetMode3DChanged(value); }
    static void SetMinVideoMemory(AppDisplayModes& part, std::int32_t value) { part.SetMinVideoMemory(value); }
    static void SetPageFlip(AppDisplayModes& part, bool value) { part.SetPageFlip(value); }
    static void SetOverrideCursor(AppDisplayModes& part, std::optional<platform::SystemCursor> cursor) { part.SetOverrideCursor(cursor); }
    static void SetStartLoadingThread(AppLoading& part, bool value) { part.SetStartLoadingThread(value); }
    static void SetLoadingStarted(AppLoading& part, bool value) { part.SetLoadingStarted(value); }
    static void SetLoadingSteps(AppLoading& part, std::int32_t value) { part.SetLoadingSteps(value); }
    static void SetLoadingStepsDone(AppLoading& part, std::int32_t value) { part.SetLoadingStepsDone(value); }
    static void SetAutoMuteCount(AppSoundLevels& part, std::int32_t value) { part.SetAutoMuteCount(value); }
    static void SetNoSound(AppSoundLevels& part, bool value) { part.SetNoSound(value); }
    static void SetFrameTime(AppTiming& part, std::int32_t value) { part.SetFrameTime(value); }
    static void SetLoopDepth(AppTiming& part, std::int32_t value) { part.SetLoopDepth(value); }
    static void SetSoftVSyncWait(AppTiming& part, bool value) { part.SetSoftVSyncWait(value); }
    static void SetUpdateCount(AppTiming& part, std::int32_t value) { part.SetUpdateCount(value); }
    static void SetMuteWhenMinimized(AppWindow& part, bool value) { part.SetMuteWhenMinimized(value); }
    static void SetAuto3D(TuloAppBase& app, bool on) { app.DisplayModes().SetAuto3D(on); }
    static void SetUnattended(TuloAppBase& app, bool on) { app.RunState().SetUnattended(on); }
    static void SetShutdown(TuloAppBase& app, bool on) { app.RunState().SetShutdown(on); }
    static void SetUpdateCount(TuloAppBase& app, std::int32_t count) { app.Timing().SetUpdateCount(count); }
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
