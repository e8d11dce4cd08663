// The display part's members; the display interface is complete only here.

#include "framework/app/app_display_modes.h"

#include "framework/display/display_interface.h"

#include <utility>

namespace Tulo {

AppDisplayModes::AppDisplayModes(TuloAppBase& app) : mApp(app) {}

AppDisplayModes::~AppDisplayModes() = default;

void AppDisplayModes::SetDisplay(std::unique_ptr<DDInterface> display)
{
    mDisplay = std::move(display);
}

Image* AppDisplayModes::CursorImage(int kind) const
{
    return kind >= 0 && kind < kCursorKinds ? mCursorImages[kind] : nullptr;
}

void AppDisplayModes::SetCursorImage(int kind, Image* image)
{
    if (kind >= 0 && kind < kCursorKinds)
        mCursorImages[kind] = image;
}

}  // namespace Tulo
