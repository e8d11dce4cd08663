#pragma once
// The application of the framework's small window programs: it runs the main loop until its window
// is closed or the given seconds of updates have run, and yields between passes as the game does
// instead of spinning.

#include "framework/tools/demo_app_setup.h"

namespace Tulo::tools {

class TimedLoopApp : public DemoAppBase {
public:
    // seconds 0: until the window is closed.
    TimedLoopApp(platform::Services& services, int seconds) : DemoAppBase(services), mSeconds(seconds)
    {
        Product().mCompanyName = "Kovra";
        Product().RunInsideAnotherProgram();
    }
    void StepOnce() override
    {
        TuloAppBase::StepOnce();
        if (mSeconds > 0 && Timing().UpdateCount() >= mSeconds * 1000 / Timing().FrameTime())
            CloseDown();
    }

private:
    int mSeconds;
};

}  // namespace Tulo::tools
