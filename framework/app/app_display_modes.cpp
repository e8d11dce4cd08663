// The display part's members; the display interface is complete only here.

#include "framework/app/app_display_modes.h"

#include "framework/display/display_interface.h"

namespace Tulo {

AppDisplayModes::AppDisplayModes(TuloAppBase& app) : mApp(app) {}

AppDisplayModes::~AppDisplayModes() = default;

}  // namespace Tulo
