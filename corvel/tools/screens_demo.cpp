// Shows the demo skin's screen with a modal box over it and a tooltip, in a window (SDL2) or
// headless:
//   screens_demo [--headless] [--data FOLDER] [--script FILE] [--shot out.png]
// FOLDER is the assembled data folder (the build's "data"). Headless, the script's input is
// replayed (see screens_demo_app.h for its commands) and the pictures are written: the unnamed
// "shot" (or the last frame) to out.png, a named one beside it as NAME.png. The run ends a
// second after the script's last line.

#include "corvel/tools/screens_demo_app.h"

#include "framework/image_files/image_lib.h"
#include "framework/tools/demo_services.h"
#include "base/command_line.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#ifndef KOVRA_BUILD_DATA_DIR
#define KOVRA_BUILD_DATA_DIR "data"
#endif

namespace {

bool write_png(const std::string& path, Tulo::MemoryImage& picture)
{
    ImageLib::Image out(picture.GetWidth(), picture.GetHeight());
    std::copy_n(picture.GetBits(), out.PixelCount(), out.bits.get());
    if (!ImageLib::SavePng(path, out)) {
        std::fprintf(stderr, "screens_demo: cannot write \"%s\"\n", path.c_str());
        return false;
    }
    std::printf("screens_demo: wrote %s (%d x %d)\n", path.c_str(), out.width, out.height);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    std::string data = KOVRA_BUILD_DATA_DIR;
    std::string script_file;
    std::string shot;
    kovra::CommandLine line("usage: screens_demo [--headless] [--data FOLDER] [--script FILE] [--shot out.png]\n");
    line.flag("--headless", headless).value("--data", data).value("--script", script_file).value("--shot", shot);
    if (!line.parse(argc, argv))
        return 2;

    std::optional<kovra::corvel::ScreensDemoScript> script;
    if (!script_file.empty()) {
        std::ifstream in(script_file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "screens_demo: cannot read \"%s\"\n", script_file.c_str());
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        script = kovra::corvel::parse_screens_demo_script(text.str(), error);
        if (!script) {
            std::fprintf(stderr, "screens_demo: %s: %s\n", script_file.c_str(), error.c_str());
            return 1;
        }
        headless = true;  // scripted input needs the headless windows
    }
    // Pictures are written relative to where the program was started.
    const std::filesystem::path shot_path = shot.empty() ? std::filesystem::path() : std::filesystem::absolute(shot);

    Tulo::DemoServices services(headless);
    kovra::corvel::ScreensDemoApp app(services.Services(), services.Display(), data);
    app.Initialise();
    if (services.HeadlessWindows())
        app.Script(script.value_or(kovra::corvel::ScreensDemoScript{}),
                   [&](const platform::InputEvent& input, std::uint32_t at) { services.Script(input, at); });
    if (app.Error().empty())
        app.RunLoop();
    if (!app.Error().empty()) {
        std::fprintf(stderr, "screens_demo: %s\n", app.Error().c_str());
        return 1;
    }
    if (shot_path.empty())
        return 0;
    bool written = write_png(shot_path.string(), app.Picture());
    for (const auto& [name, picture] : app.Shots())
        if (!name.empty())
            written = write_png((shot_path.parent_path() / (name + ".png")).string(), *picture) && written;
    return written ? 0 : 1;
}
