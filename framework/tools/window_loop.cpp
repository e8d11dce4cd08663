// window_loop: runs the framework's main loop in a window (SDL2) or headless, until the window
// is closed or the given seconds of updates have run, and prints the loop's statistics.
//   window_loop [--headless] [--seconds N]

#include "framework/app/tulo_app_base.h"
#include "platform/headless/headless_window_system.h"
#include "platform/sdl/sdl_window_system.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class LoopApp : public Tulo::TuloAppBase {
public:
    LoopApp(platform::Services& services, int seconds) : TuloAppBase(services), mSeconds(seconds)
    {
        mCommandLineRead = true;
        mWorkingFolder.clear();
        mProductName = "KovraWindowLoop";
        mWindowTitle = u"Kovra: main loop";
    }
    void StepOnce() override
    {
        TuloAppBase::StepOnce();
        if (mSeconds > 0 && mTiming.mUpdateCount >= mSeconds * 1000 / mTiming.mFrameTime)
            CloseDown();
    }
    // As the game does: yield between passes instead of spinning.
    bool PumpStep(bool* updated) override
    {
        bool didUpdate = false;
        const bool result = TuloAppBase::PumpStep(&didUpdate);
        if (updated)
            *updated = didUpdate;
        if (!didUpdate)
            mServices.clock->sleep_ms(1);
        return result;
    }

private:
    int mSeconds;
};

}  // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    int seconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else {
            std::fputs("usage: window_loop [--headless] [--seconds N]\n", stderr);
            return 2;
        }
    }
    std::unique_ptr<platform::Services> real;
    std::unique_ptr<platform::HeadlessServices> fake;
    if (!headless)
        real = platform::make_sdl_services();
    if (!real) {
        if (seconds <= 0)
            seconds = 5;  // nobody can close a headless window
        fake = std::make_unique<platform::HeadlessServices>();
    }
    platform::Services& services = real ? *real : fake->services;
    const std::uint32_t start = services.clock->now_ms();
    LoopApp app(services, seconds);
    app.Initialise();
    app.RunLoop();
    std::printf("%s: %.2f s, %d updates, %d frames drawn, %d sleeps\n", real ? "window" : "headless",
                (services.clock->now_ms() - start) / 1000.0, app.mTiming.mUpdateCount, app.mDrawCount.load(), app.mTiming.mSleepCount);
    return 0;
}
