// Draws the object image caches' warps and effects, or the game library's drawing, headless and
// writes the picture as a PNG:
//   image_cache_demo [--scene caches|library] [--out FILE.png]

#include "gui/lib/text_images.h"
#include "gui/tools/image_cache_demo_scene.h"

#include "base/config_store.h"
#include "framework/image/memory_image.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string out;
    std::string scene = "caches";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--scene" && i + 1 < argc && (std::string(argv[i + 1]) == "caches" ||
                                                       std::string(argv[i + 1]) == "library")) {
            scene = argv[++i];
        } else {
            std::fprintf(stderr, "usage: image_cache_demo [--scene caches|library] [--out FILE.png]\n");
            return 2;
        }
    }
    if (out.empty())
        out = scene == "caches" ? "image_caches.png" : "game_library.png";
    (void)kovra::corvel::application_config().load_values();  // the defaults of the tuning values
    const auto picture = scene == "caches" ? kovra::game::gui::demo::draw_image_cache_demo()
                                           : kovra::game::gui::demo::draw_game_lib_demo();
    if (!kovra::game::lib::save_image_png(out, *picture)) {
        std::fprintf(stderr, "image_cache_demo: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    std::printf("image_cache_demo: wrote %s (%d x %d)\n", out.c_str(), picture->GetWidth(), picture->GetHeight());
    return 0;
}
