// Shows one dialog with every widget kind of the framework, in a window (SDL2) or headless:
//   widget_demo [--headless] [--script FILE] [--shot out.png] [--crash]
// --crash shows the crash handler's error window over the demo, with the report of a made-up
// access violation, instead of running the demo (nothing is written but the picture).
// Headless, the script's input is replayed (see widget_demo_app.h for its commands) and the
// picture is written at the script's "shot" line, or at the end. The run ends when the dialog
// is closed, or a second after the script's last line.

#include "framework/crash/crash_report_handler.h"
#include "framework/crash/crash_windows.h"
#include "framework/image_files/image_lib.h"
#include "framework/tools/demo_services.h"
#include "framework/tools/widget_demo_app.h"
#include "platform/headless/headless_window_system.h"
#include "base/command_line.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    bool headless = false;
    std::string scriptFile;
    std::string shot;
    bool crash = false;
    kovra::CommandLine line("usage: widget_demo [--headless] [--script FILE] [--shot out.png] [--crash]\n");
    line.flag("--headless", headless).value("--script", scriptFile).value("--shot", shot).flag("--crash", crash);
    if (!line.parse(argc, argv))
        return 2;

    std::optional<Tulo::WidgetScript> script;
    if (!scriptFile.empty()) {
        std::ifstream in(scriptFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "widget_demo: cannot read \"%s\"\n", scriptFile.c_str());
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        script = Tulo::ParseWidgetScript(text.str(), error);
        if (!script) {
            std::fprintf(stderr, "widget_demo: %s: %s\n", scriptFile.c_str(), error.c_str());
            return 1;
        }
        headless = true;  // scripted input needs the headless windows
    }

    Tulo::DemoServices services(headless);
    Tulo::WidgetDemoApp app(services.Services(), services.Display());
    app.Initialise();
    if (platform::HeadlessWindowSystem* windows = services.HeadlessWindows())
        app.Script(*windows, script.value_or(Tulo::WidgetScript{}));
    if (crash) {
        Tulo::CrashFault fault;
        fault.signal = SIGSEGV;
        fault.address = reinterpret_cast<std::uintptr_t>(&Tulo::CrashHandler::Install);  // some code of ours
        Tulo::CrashReportForm form;
        form.report = Tulo::CrashHandler::BuildReport(fault, form.title, &app);
        (void)Tulo::CrashWindows(app).Run(form, false);
    } else {
        app.RunLoop();
    }

    if (!shot.empty()) {
        Tulo::MemoryImage& picture = app.Picture();
        ImageLib::Image out(picture.GetWidth(), picture.GetHeight());
        std::copy_n(picture.GetBits(), out.PixelCount(), out.bits.get());
        if (!ImageLib::SavePng(shot, out)) {
            std::fprintf(stderr, "widget_demo: cannot write \"%s\"\n", shot.c_str());
            return 1;
        }
        std::printf("widget_demo: wrote %s (%d x %d)\n", shot.c_str(), out.width, out.height);
    }
    return 0;
}
