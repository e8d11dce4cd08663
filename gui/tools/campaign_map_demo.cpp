// Draws the campaign map or the trophy room headless into a PNG from the demo data.
//   campaign_map_demo [--scene map|trophy_room|gallery] [--data FOLDER] [--language en|ru] [--out FILE.png]
#include "gui/tools/campaign_map_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    namespace demo = kovra::game::gui::demo;
    std::string data = KOVRA_BUILT_DATA_DIR;
    std::string language;
    std::string out = "campaign_map_demo.png";
    demo::MapDemoScene scene = demo::MapDemoScene::campaign_map;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[i + 1];
        } else if (std::strcmp(argv[i], "--language") == 0) {
            language = argv[i + 1];
        } else if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        } else if (std::strcmp(argv[i], "--scene") == 0 && std::strcmp(argv[i + 1], "map") == 0) {
            scene = demo::MapDemoScene::campaign_map;
        } else if (std::strcmp(argv[i], "--scene") == 0 && std::strcmp(argv[i + 1], "trophy_room") == 0) {
            scene = demo::MapDemoScene::trophy_room;
        } else if (std::strcmp(argv[i], "--scene") == 0 && std::strcmp(argv[i + 1], "gallery") == 0) {
            scene = demo::MapDemoScene::gallery;
        } else {
            std::fprintf(stderr, "usage: campaign_map_demo [--scene map|trophy_room|gallery] [--data FOLDER] "
                                 "[--language en|ru] [--out FILE.png]\n");
            return 2;
        }
    }
    std::string error;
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
