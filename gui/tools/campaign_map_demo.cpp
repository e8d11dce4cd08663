// Draws the campaign map or the trophy room headless into a PNG from the demo data.
//   campaign_map_demo [--scene map|trophy_room|gallery] [--data FOLDER] [--language en|ru] [--out FILE.png]
#include "gui/tools/campaign_map_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "base/command_line.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Exits with 2 when the command line is not accepted, 1 when the picture cannot be drawn or
// written, and 0 once the PNG is saved.
int main(int argc, char** argv)
{
    namespace demo = kovra::game::gui::demo;
    // The data folder set at build time serves as the default until --data replaces it.
    std::string data = KOVRA_BUILT_DATA_DIR;
    std::string language;
    std::string out = "campaign_map_demo.png";
    demo::MapDemoScene scene = demo::MapDemoScene::campaign_map;
    // Writes to scene only on a match and returns false for an unknown name, leaving the earlier
    // value alone. Reading words[0] relies on the option being registered below with one word.
    const auto read_scene = [&scene](const std::vector<std::string>& words) {
        const std::pair<const char*, demo::MapDemoScene> scenes[] = {{"map", demo::MapDemoScene::campaign_map},
                                                                     {"trophy_room", demo::MapDemoScene::trophy_room},
                                                                     {"gallery", demo::MapDemoScene::gallery}};
        for (const auto& [name, value] : scenes)
            if (words[0] == name) {
                scene = value;
                return true;
            }
        return false;
    };
    kovra::CommandLine line("usage: campaign_map_demo [--scene map|trophy_room|gallery] [--data FOLDER] "
                            "[--language en|ru] [--out FILE.png]\n");
    // The options are bound to the variables above, so those must already hold their defaults; an
    // option left out keeps its default.
    line.value("--data", data).value("--language", language).value("--out", out).custom("--scene", 1, read_scene);
    if (!line.parse(argc, argv))
        return 2;

    std::string error;
    // A null picture is the sign of failure, and error then carries the reason printed below.
    const auto picture = demo::draw_campaign_map_demo(data, scene, language, error);
    if (!picture) {
        std::fprintf(stderr, "campaign_map_demo: %s\n", error.c_str());
        return 1;
    }
    if (!Tulo::SavePng(out, picture->GetBits(), picture->GetWidth(), picture->GetHeight())) {
        std::fprintf(stderr, "campaign_map_demo: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    std::printf("campaign_map_demo: %s\n", out.c_str());
    return 0;
}
