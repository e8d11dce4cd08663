// The cursor thread of the application: it follows the mouse (or the demo's recorded mouse)
// and, when frames are slow, asks for the display's software cursor to be moved before the next
// frame (the main loop draws it: the window belongs to the main thread). While the main loop
// takes the window's events it wakes the thread when the pointer moves; otherwise (a stalled
// loop, a demo's pointer, a virtual clock) the thread looks every 10 ms.
#include "framework/app/cursor_thread.h"

#include "framework/app/tulo_app_base.h"

#include <chrono>

namespace Tulo {

void AppLoading::JoinCursorThread()
{
    WakeCursorThread();
    if (mCursorThread.joinable())
        mCursorThread.join();
}

void AppLoading::WakeCursorThread()
{
    {
        const std::lock_guard lock(mCursorWakeMutex);
        mCursorWoken = true;
    }
    mCursorWake.notify_one();
}

void AppLoading::WaitForCursorWake(std::chrono::milliseconds most)
{
    std::unique_lock lock(mCursorWakeMutex);
    mCursorWake.wait_for(lock, most, [this] { return mCursorWoken; });
    mCursorWoken = false;
}

namespace {
constexpr auto kCursorPass = std::chrono::milliseconds(10);
constexpr std::uint32_t kPresentSlackMs = 5;
// A main loop that has not taken the window's events for this long is stalled: the thread
// follows the pointer by looking. Waiting for a wake, it looks again after kWakeWait all the
// same, to see a stall that began meanwhile.
constexpr std::uint32_t kStalledLoopMs = 50;
constexpr auto kWakeWait = std::chrono::milliseconds(50);
}  // namespace

CursorUpdate DecideCursorUpdate(bool moved, std::uint32_t now, std::uint32_t nextDrawTick, std::uint32_t msPerRefresh)
{
    if (!moved)
        return CursorUpdate::none;
    // Unsigned: a next draw in the future (loading) gives a huge difference.
    const std::uint32_t sinceDraw = now - nextDrawTick;
    return sinceDraw <= msPerRefresh + kPresentSlackMs ? CursorUpdate::store : CursorUpdate::move_now;
}

void AppLoading::StartCursorThread()
{
    if (mCursorThreadRunning.exchange(true))
        return;
    // FIXME: thread priorities stay as they are: raising them needs privileges here.
    if (mCursorThread.joinable())
        mCursorThread.join();
    mCursorThreadStop = false;
    mCursorThread = std::thread([this] { mApp.CursorThreadLoop(); });
}

void AppLoading::StopCursorThread()
{
    mCursorThreadStop = true;
    WakeCursorThread();
    if (mCursorThread.joinable())
        mCursorThread.join();
}

void TuloAppBase::CursorThreadLoop()
{
    auto& windows = *mServices.windows;
    int lastX = 0;
    int lastY = 0;
    while (!mRunState.Shutdown() && !mLoading.CursorThreadStopAsked()) {
        // Without a window (while it is being remade) or a readable cursor there is nothing
        // to follow this pass. A window destroyed since the handle was read answers an empty
        // rectangle (handles are not reused).
        int x = 0;
        int y = 0;
        bool known = false;
        if (mDemo.PlayingDemo()) {
            x = mDemo.DemoMouseX();
            y = mDemo.DemoMouseY();
            known = true;
        } else if (const platform::WindowHandle window = mWindowState.MainWindow(); window != platform::no_window &&
                                                                       windows.cursor_position(x, y)) {
            const platform::ScreenRect client = windows.client_rect_on_screen(window);
            known = client != platform::ScreenRect{};
            x -= client.left;
            y -= client.top;
        }
        if (mTiming.DrawCount() != 0)
            (void)CursorDrawnPosition(lastX, lastY);
        const auto rest = [&] {
            const bool woken = mServices.clock->real_time() && !mDemo.PlayingDemo() &&
                               Now() - mLoading.LastPumpTick() <= kStalledLoopMs;
            if (woken)
                mLoading.WaitForCursorWake(kWakeWait);
            else
                std::this_thread::sleep_for(kCursorPass);
        };
        if (!known) {
            rest();
            continue;
        }
        const std::int32_t refreshRate = mTiming.RefreshRate();  // one reading: the main thread may change it
        const std::uint32_t msPerRefresh = refreshRate > 0 ? static_cast<std::uint32_t>(1000 / refreshRate) : 10;
        switch (DecideCursorUpdate(x != lastX || y != lastY, Now(), mTiming.NextDrawTick(), msPerRefresh)) {
        case CursorUpdate::none: break;
        case CursorUpdate::store: StoreCursorPosition(x, y); break;
        case CursorUpdate::move_now:
            SetCursorPosNow(x, y);
            lastX = x;
            lastY = y;
            break;
        }
        rest();
    }
    mLoading.SetCursorThreadRunning(false);
}

}  // namespace Tulo
