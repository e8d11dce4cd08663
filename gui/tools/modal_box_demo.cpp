// Draws a modal box of the menus headless into a PNG: the box asking to remove a player, the box
// at the end of a level or the best results table.
//   modal_box_demo [--data FOLDER] [--language en|ru] [--box remove_player|level_complete|best_results] [--out FILE.png]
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
    std::string out = "modal_box_demo.png";
    auto box = kovra::game::gui::demo::ModalBoxDemo::remove_player;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[i + 1];
        } else if (std::strcmp(argv[i], "--language") == 0) {
            language = argv[i + 1];
        } else if (std::strcmp(argv[i], "--box") == 0 && std::strcmp(argv[i + 1], "remove_player") == 0) {
            box = kovra::game::gui::demo::ModalBoxDemo::remove_player;
        } else if (std::strcmp(argv[i], "--box") == 0 && std::strcmp(argv[i + 1], "level_complete") == 0) {
            box = kovra::game::gui::demo::ModalBoxDemo::level_complete;
        } else if (std::strcmp(argv[i], "--box") == 0 && std::strcmp(argv[i + 1], "best_results") == 0) {
            box = kovra::game::gui::demo::ModalBoxDemo::best_results;
        } else if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: modal_box_demo [--data FOLDER] [--language en|ru] "
                                 "[--box remove_player|level_complete|best_results] [--out FILE.png]\n");
            return 2;
        }
    }
    std::string error;
    const auto picture = kovra::game::gui::demo::draw_modal_box_demo(data, language, error, box);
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
