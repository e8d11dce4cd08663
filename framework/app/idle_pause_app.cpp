// The application's idle check, run by DrawFrame at most once a second.
#include "framework/app/tulo_app_base.h"

namespace Tulo {

void TuloAppBase::CheckIdleForScreenSaver(std::uint32_t now)
{
    if (mRunState.mScreenSaverMode || !mWindowState.mWindowed)
        return;
    if (mTiming.mIdlePause.Check(now, mWindowState.mLastInputTime))
        WidgetMarkAllDirty();
}

}  // namespace Tulo
