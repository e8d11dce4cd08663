#pragma once
// What a test puts into the application's parts that the program never sets from outside: a
// state the program reaches only as it runs (a flag the loop turns off, a count it keeps).

#include "framework/app/tulo_app_base.h"

namespace Tulo::testing {

struct AppPartsAccess {
    static void SetAuto3D(TuloAppBase& app, bool on) { app.DisplayModes().SetAuto3D(on); }
};

}  // namespace Tulo::testing
