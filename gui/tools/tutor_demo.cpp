// Draws the tutorial's look headless into a PNG: the dark overlay with a window cut out and a
// tutor tooltip pointing into it.
//   tutor_demo [--data FOLDER] [--out FILE.png]
#include "gui/tools/tutor_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string data = KOVRA_BUILT_DATA_DIR;
    std::string out = "tutor_demo.png";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[i + 1];
        } else if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: tutor_demo [--data FOLDER] [--out FILE.png]\n");
            return 2;
        }
    }
    std::string error;
    const auto picture = kovra::game::gui::demo::draw_tutor_demo(data, error);
    if (!picture) {
        std::fprintf(stderr, "tutor_demo: %s\n", error.c_str());
        return 1;
    }
    if (!Tulo::SavePng(out, picture->GetBits(), picture->GetWidth(), picture->GetHeight())) {
        std::fprintf(stderr, "tutor_demo: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
