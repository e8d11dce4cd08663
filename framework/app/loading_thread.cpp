// The loading thread of the application: the application's loading work runs on it while the
// main loop keeps drawing; the main loop notices mLoading.mLoadingDone in its next update.
#include "framework/util/debug_output.h"
#include "framework/util/format_text.h"
#include "framework/app/tulo_app_base.h"

#include <chrono>

namespace Tulo {

void TuloAppBase::StartLoadingThread()
{
    if (mLoading.mLoadingStarted)
        return;
    mLoading.mYieldToLoader = true;
    mLoading.mLoadingStarted = true;
    mLoadingThread = std::thread([this] {
        LoadingWork();
        OutputDebugText(FormatText("Resource Loading Time: %d\r\n", Now() - mTiming.mStartTick));
        mLoading.mLoadingDone = true;
    });
}

void TuloAppBase::WaitForLoadingThread()
{
    if (!mLoadingThread.joinable())
        return;  // no loading thread was started
    while (!mLoading.mLoadingDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mLoadingThread.join();
}

}  // namespace Tulo
