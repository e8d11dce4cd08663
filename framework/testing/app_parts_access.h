#pragma once
// What a test puts into the application's parts that the program never sets from outside: a
// state the program reaches only as it runs (a flag the loop turns off, a count it keeps).

#include "framework/app/tulo_app_base.h"

#include <cstdint>
#include <string>

namespace Tulo::testing {

struct AppPartsAccess {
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
