// Draws a modal box of the menus headless into a PNG: the box asking to remove a player, the
// options box, the box at the end of a level, the best results table or the close question as the
// logos ask it.
//   modal_box_demo [--data FOLDER] [--language en|ru]
//                  [--box remove_player|options|level_complete|best_results|close_game_at_start] [--out FILE.png]
#include "gui/tools/modal_box_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "base/command_line.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    std::string data = KOVRA_BUILT_DATA_DIR;
    std::string language;
    std::string out = "modal_box_demo.png";
    std::string box = "remove_player";
    kovra::CommandLine line("usage: modal_box_demo [--data FOLDER] [--language en|ru] "
                            "[--box remove_player|options|level_complete|best_results|close_game_at_start] "
                            "[--out FILE.png]\n");
    line.value("--data", data).value("--language", language).value("--box", box).value("--out", out);
    if (!line.parse(argc, argv))
        return 2;

    using kovra::game::gui::demo::ModalBoxDemo;
    const std::pair<const char*, ModalBoxDemo> boxes[] = {{"remove_player", ModalBoxDemo::remove_player},
                                                          {"level_complete", ModalBoxDemo::level_complete},
                                                          {"best_results", ModalBoxDemo::best_results},
                                                          {"close_game_at_start", ModalBoxDemo::close_game_at_start}};
    const auto* named = std::find_if(std::begin(boxes), std::end(boxes),
                                     [&box](const auto& entry) { return box == entry.first; });
    if (box != "options" && named == std::end(boxes)) {
        line.print_usage();
        return 2;
    }

    std::string error;
    const auto picture = box == "options"
                             ? kovra::game::gui::demo::draw_options_box_demo(data, language, error)
                             : kovra::game::gui::demo::draw_modal_box_demo(data, language, error, named->second);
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
