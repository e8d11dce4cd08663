// Draws a modal box of the menus headless into a PNG: the box asking to remove a player, or the
// options box.
//   modal_box_demo [--data FOLDER] [--language en|ru] [--box remove-player|options] [--out FILE.png]
#include "gui/tools/modal_box_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string data = KOVRA_BUILT_DATA_DIR;
    std::string language;
    std::string box = "remove-player";
    std::string out = "modal_box_demo.png";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[i + 1];
        } else if (std::strcmp(argv[i], "--language") == 0) {
            language = argv[i + 1];
        } else if (std::strcmp(argv[i], "--box") == 0) {
            box = argv[i + 1];
        } else if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        } else {
            box.clear();
            break;
        }
    }
    if (box != "remove-player" && box != "options") {
        std::fprintf(stderr, "usage: modal_box_demo [--data FOLDER] [--language en|ru] [--box remove-player|options] "
                             "[--out FILE.png]\n");
        return 2;
    }
    std::string error;
    const auto picture = box == "options" ? kovra::game::gui::demo::draw_options_box_demo(data, language, error)
                                          : kovra::game::gui::demo::draw_modal_box_demo(data, language, error);
    if (!picture) {
        std::fprintf(stderr, "modal_box_demo: %s\n", error.c_str());
        return 1;
    }
    if (!Tulo::SavePng(out, picture->GetBits(), picture->GetWidth(), picture->GetHeight())) {
        std::fprintf(stderr, "modal_box_demo: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    std::printf("modal_box_demo: %s\n", out.c_str());
    return 0;
}
