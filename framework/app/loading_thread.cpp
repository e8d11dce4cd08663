// The loading thread of the application: the application's loading work runs on it while the
// main loop keeps drawing; the main loop notices mLoading.LoadingDone() in its next update.
#include "framework/util/debug_output.h"
#include "framework/util/format_text.h"
#include "framework/app/tulo_app_base.h"

#include <chrono>

namespace Tulo {

void AppLoading::StartLoadingThread()
{
    if (mLoadingStarted)
        return;
    mYieldToLoader = true;
    mLoadingStarted = true;
    mLoadingThread = std::thread([this] {
        mApp.LoadingWork();
        OutputDebugText(FormatText("Resource Loading Time: %d\r\n", mApp.Now() - mApp.Timing().StartTick()));
        mLoadingDone = true;
    });
}

void AppLoading::WaitForLoadingThread()
{
    if (!mLoadingThread.joinable())
        return;  // no loading thread was started
    while (!mLoadingDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mLoadingThread.join();
}

double AppLoading::GetLoadingFraction()
{
    if (mLoaded)
        return 1.0;
    if (!mLoadingStarted || mLoadingSteps == 0)
        return 0.0;
    const double fraction = static_cast<double>(mLoadingStepsDone) / mLoadingSteps;
    return fraction > 1.0 ? 1.0 : fraction;
}

}  // namespace Tulo
