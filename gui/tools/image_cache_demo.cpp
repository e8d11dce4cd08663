// Draws the object image caches' warps and effects, the game library's drawing or the object
// image functions, headless, and writes the picture as a PNG:
//   image_cache_demo [--scene caches|library|objects] [--out FILE.png]

#include "gui/lib/text_images.h"
#include "gui/tools/image_cache_demo_scene.h"

#include "base/command_line.h"
#include "base/config/config_store.h"
#include "framework/image/memory_image.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string out;
    std::string scene = "caches";
    kovra::CommandLine line("usage: image_cache_demo [--scene caches|library|objects] [--out FILE.png]\n");
    line.value("--out", out).choice("--scene", scene, {"caches", "library", "objects"});
    if (!line.parse(argc, argv))
        return 2;

    if (out.empty())
        out = scene == "caches" ? "image_caches.png" : scene == "library" ? "game_library.png" : "object_images.png";
    (void)kovra::corvel::application_config().load_values();  // the defaults of the tuning values
    namespace demo = kovra::game::gui::demo;
    const auto picture = scene == "caches"    ? demo::draw_image_cache_demo()
                         : scene == "library" ? demo::draw_game_lib_demo()
                                              : demo::draw_object_images_demo();
    if (!kovra::game::lib::save_image_png(out, *picture)) {
        std::fprintf(stderr, "image_cache_demo: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    std::printf("image_cache_demo: wrote %s (%d x %d)\n", out.c_str(), picture->GetWidth(), picture->GetHeight());
    return 0;
}
