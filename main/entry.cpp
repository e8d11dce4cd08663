// Program entry. Until the game application exists it runs the shell's application over the
// demo data: the logos fade in and out, then the demo skin's screen is shown, in an SDL2 window
// until it is closed, or headless for a number of clock steps.
//   kovra [--headless] [--frames N] [--shot out.png] [--data FOLDER]

#include "main/shell_demo_app.h"

#include "base/crash_handler.h"
#include "base/process_paths.h"
#include "base/profiler.h"
#include "base/report.h"
#include "framework/tools/demo_services.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr std::uint64_t kHeadlessFrames = 300;  // nobody can close a headless window

int usage()
{
    std::fputs("usage: kovra [--headless] [--frames N] [--shot out.png] [--data FOLDER]\n", stderr);
    return 2;
}

int run(int argc, char** argv)
{
    kovra::game::ShellDemoOptions options;
    options.data_folder.clear();
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--headless")
            options.headless = true;
        else if (a == "--frames" && has_value)
            options.frames = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--shot" && has_value)
            shot = argv[++i];
        else if (a == "--data" && has_value)
            options.data_folder = argv[++i];
        else
            return usage();
    }
    const std::string program = kovra::module_file_path();
    const std::string program_folder = program.substr(0, program.find_last_of('/') + 1);
    if (options.data_folder.empty())
        options.data_folder = kovra::game::find_data_folder(program_folder);
    if (options.data_folder.empty() || !std::filesystem::is_directory(options.data_folder)) {
        std::fprintf(stderr,
                     "kovra: no data folder at \"%s\": build the demo data with tools/build.sh, or name the folder "
                     "with --data\n",
                     options.data_folder.empty() ? (program_folder + "data").c_str() : options.data_folder.c_str());
        return 1;
    }

    Tulo::DemoServices host(options.headless);
    if (host.HeadlessWindows()) {
        if (!options.headless)
            std::fputs("kovra: no window can be opened here; running headless\n", stderr);
        options.headless = true;
        if (options.frames == 0)
            options.frames = kHeadlessFrames;
    }

    kovra::game::ShellDemoApp app(host.Services(), host.Display(), options);
    app.Initialise();
    app.RunLoop();
    std::printf("kovra: %s run of %llu steps ended%s\n", options.headless ? "headless" : "window",
                static_cast<unsigned long long>(app.step_count()),
                app.menu_reached() ? " on the skinned screen" : " before the skinned screen");
    if (!shot.empty()) {
        if (!app.SaveScreenPng(shot)) {
            std::fprintf(stderr, "kovra: cannot write the picture \"%s\"\n", shot.c_str());
            return 1;
        }
        std::printf("kovra: wrote %s\n", shot.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    kovra::install_unhandled_exception_filter();
    const kovra::ProfileScope scope("Main");
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        kovra::report_exception_box(e, kovra::report_type_ok);
    } catch (...) {
        kovra::report_error("unknown exception", "kovra", kovra::report_type_ok);
    }
    return 1;
}
