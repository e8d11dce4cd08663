// The application defines what the display's header declares: the display cannot link alone.
#include "framework/display/display_host.h"

#include "framework/app/tulo_app_base.h"

namespace Tulo {

namespace {
int AppWindowHeight(const TuloAppBase& app) { return 0; }  // file-local: no definition of another room's
}  // namespace

int AppWindowWidth(const TuloAppBase& app) { return app.Width(); }

}  // namespace Tulo
