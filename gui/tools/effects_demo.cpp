// Draws the star effects mid-flight headless and writes the picture as a PNG:
//   effects_demo [--out FILE.png]

#include "gui/tools/effects_demo_scene.h"

#include "base/config_store.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string out = "effects.png";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: effects_demo [--out FILE.png]\n");
            return 2;
        }
    }
    (void)kovra::corvel::application_config().load_values();
    const auto picture = kovra::game::gui::demo::draw_effects_demo();
    if (!Tulo::SavePng(out, picture->GetBits(), picture->GetWidth(), picture->GetHeight())) {
        std::fprintf(stderr, "effects_demo: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    std::printf("effects_demo: wrote %s\n", out.c_str());
    return 0;
}
