#pragma once
// The application of the framework's small window programs: it runs the main loop until its window
// is closed or the given seconds of updates have run, and yields between passes as the game does
// instead of spinning.

#include "framework/app/tulo_app_base.h"

namespace Tulo::tools {

class TimedLoopApp : public TuloAppBase {
public:
    // seconds 0: until the window is closed.
    TimedLoopApp(platform::Services& services, int seconds) : TuloAppBase(services), mSeconds(seconds)
    {
        Product().SetCompanyName("Kovra");
        Product().SetCommandLineRead(true);
        Product().SetWorkingFolder({});
    }
    void StepOnce() override
    {
        TuloAppBase::StepOnce();
        if (mSeconds > 0 && Timing().mUpdateCount >= mSeconds * 1000 / Timing().mFrameTime)
            CloseDown();
    }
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

}  // namespace Tulo::tools
