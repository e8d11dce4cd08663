// The application's idle check, run by DrawFrame at most once a second.
#include "framework/app/tulo_app_base.h"

namespace Tulo {

void TuloAppBase::CheckIdleForScreenSaver(std::uint32_t now)
{
    if (mRunState.ScreenSaverMode() || !mWindowState.Windowed())
        return;
    std::uint32_t lastInput = mWindowState.LastInputTime();
    const bool ended = mTiming.CheckIdlePause(now, lastInput);
    mWindowState.SetLastInputTime(lastInput);
    if (ended)
        WidgetMarkAllDirty();
}

}  // namespace Tulo
