// Builds one screen's controls from the demo skin and writes a screenshot:
//   skin_demo --headless [--skin menu/test_screen] [--lang en|ru] [--data FOLDER] [--time S] --shot out.png
//   skin_demo --headless --controls [--skin menu/controls_screen] --lang en --shot out.png
// FOLDER is the assembled data folder (the build's "data": skins, texts, properties, pictures
// and fonts); the language defaults to the one its "language_id.xml" names.

#include "corvel/tools/skin_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "base/command_line.h"

#include <cstdio>
#include <string>

#ifndef KOVRA_BUILD_DATA_DIR
#define KOVRA_BUILD_DATA_DIR "data"
#endif

int main(int argc, char** argv)
{
    kovra::corvel::SkinDemoOptions options;
    options.data_folder = KOVRA_BUILD_DATA_DIR;
    std::string shot;
    bool headless = false;  // the only way this program draws
    kovra::CommandLine line("usage: skin_demo --headless [--controls] [--skin PATH] [--lang LANG] [--data FOLDER] "
                            "[--time S] --shot FILE.png\n");
    line.flag("--headless", headless)
        .flag("--controls", options.controls)
        .value("--skin", options.screen)
        .value("--lang", options.language)
        .value("--data", options.data_folder)
        .value("--time", options.time)
        .value("--shot", shot);
    if (!line.parse(argc, argv))
        return 2;
    if (shot.empty()) {
        line.print_usage();
        return 2;
    }

    std::string error;
    const auto picture = kovra::corvel::draw_skin_demo(options, error);
    if (!picture) {
        std::fprintf(stderr, "skin_demo: %s\n", error.c_str());
        return 1;
    }
    if (!Tulo::SavePng(shot, *picture)) {
        std::fprintf(stderr, "skin_demo: cannot write \"%s\"\n", shot.c_str());
        return 1;
    }
    std::printf("skin_demo: wrote %s (%d x %d)\n", shot.c_str(), picture->GetWidth(), picture->GetHeight());
    return 0;
}
