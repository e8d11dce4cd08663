// window_loop: runs the framework's main loop in a window (SDL2) or headless, until the window
// is closed or the given seconds of updates have run, and prints the loop's statistics. The
// window shows a backdrop the widget tree draws into the display: a band sweeps across it with
// the updates, so that a running loop can be told from a stuck one.
//   window_loop [--headless] [--seconds N] [--shot out.png]

#include "framework/image/graphics.h"
#include "framework/tools/timed_loop_app.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "framework/tools/demo_services.h"
#include "base/command_line.h"

#include <cstdio>
#include <string>

namespace {

// A dark blue field with a light band that moves one pixel per update.
class Backdrop : public Tulo::Widget {
public:
    void Tick() override
    {
        Tulo::Widget::Tick();
        ++mUpdates;
        Invalidate();
    }
    void Paint(Tulo::Graphics* g) override
    {
        g->SetColor(Tulo::Color(20, 30, 70));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Tulo::Color(230, 180, 90));
        g->FillRect(mUpdates % (mWidth > 0 ? mWidth : 1), 0, 8, mHeight);
    }

private:
    int mUpdates = 0;
};

class LoopApp : public Tulo::tools::TimedLoopApp {
public:
    LoopApp(platform::Services& services, platform::DisplayServices* display, int seconds)
        : TimedLoopApp(services, seconds)
    {
        Product().mProductName = "KovraWindowLoop";
        TitleWindow(u"Kovra: main loop");
        Product().mSingleInstance = false;
        DisplayModes().UseDisplayDevices(display);
        DisplayModes().DrawThroughWidgets();
    }
    ~LoopApp() override { GetWidgetManager()->DetachChild(&mBackdrop); }

protected:
    void OnInitHookA() override
    {
        mBackdrop.SetBounds(0, 0, Window().Width(), Window().Height());
        GetWidgetManager()->InsertChild(&mBackdrop);
    }

private:
    Backdrop mBackdrop;
};

}  // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    int seconds = 0;
    std::string shot;
    kovra::CommandLine line("usage: window_loop [--headless] [--seconds N] [--shot out.png]\n");
    line.flag("--headless", headless).value("--seconds", seconds).value("--shot", shot);
    if (!line.parse(argc, argv))
        return 2;

    Tulo::DemoServices demo(headless);
    const bool real = demo.HeadlessWindows() == nullptr;
    if (!real && seconds <= 0)
        seconds = 5;  // nobody can close a headless window
    platform::Services& services = demo.Services();
    const std::uint32_t start = services.clock->now_ms();
    LoopApp app(services, demo.Display(), seconds);
    app.Initialise();
    app.RunLoop();
    std::printf("%s: %.2f s, %d updates, %d frames drawn, %d sleeps\n", real ? "window" : "headless",
                (services.clock->now_ms() - start) / 1000.0, app.Timing().UpdateCount(), app.Timing().DrawCount(),
                app.Timing().SleepCount());
    if (!shot.empty()) {
        if (!app.DisplayModes().SaveScreenPng(shot)) {
            std::fprintf(stderr, "window_loop: cannot write \"%s\"\n", shot.c_str());
            return 1;
        }
        std::printf("window_loop: wrote %s\n", shot.c_str());
    }
    return 0;
}
