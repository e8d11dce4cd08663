// The application's idle check, run by DrawFrame at most once a second.
#include "framework/app/tulo_app_base.h"

namespace Tulo {

void TuloAppBase::CheckIdleForScreenSaver(std::uint32_t now)
{
    if (mScreenSaverMode || !mWindowState.mWindowed)
        return;
    if (mIdlePause.Check(now, mLastInputTime))
        WidgetMarkAllDirty();
}

}  // namespace Tulo
