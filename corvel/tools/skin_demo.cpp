// Builds one screen's controls from the demo skin and writes a screenshot:
//   skin_demo --headless [--skin menu/test_screen] [--lang en|ru] [--data FOLDER] [--time S] --shot out.png
//   skin_demo --headless --controls [--skin menu/controls_screen] --lang en --shot out.png
// FOLDER is the assembled data folder (the build's "data": skins, texts, properties, pictures
// and fonts); the language defaults to the one its "language_id.xml" names.

#include "corvel/tools/skin_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef KOVRA_BUILD_DATA_DIR
#define KOVRA_BUILD_DATA_DIR "data"
#endif

int main(int argc, char** argv)
{
    kovra::corvel::SkinDemoOptions options;
    options.data_folder = KOVRA_BUILD_DATA_DIR;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--headless") {
            // The only way this program draws.
        } else if (a == "--controls") {
            options.controls = true;
        } else if (a == "--skin" && has_value) {
            options.screen = argv[++i];
        } else if (a == "--lang" && has_value) {
            options.language = argv[++i];
        } else if (a == "--data" && has_value) {
            options.data_folder = argv[++i];
        } else if (a == "--time" && has_value) {
            options.time = std::strtof(argv[++i], nullptr);
        } else if (a == "--shot" && has_value) {
            shot = argv[++i];
        } else {
            shot.clear();
            break;
        }
    }
    if (shot.empty()) {
        std::fprintf(stderr, "usage: skin_demo --headless [--controls] [--skin PATH] [--lang LANG] [--data FOLDER] "
                             "[--time S] --shot FILE.png\n");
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
