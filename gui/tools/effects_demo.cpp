// Draws the star effects (or, with --scene compound, a compound object's part flying into it;
// with --scene brush, a picture revealed by a brush; with --scene blot, the blot foul half rubbed
// away) headless and writes the picture as a PNG:
//   effects_demo [--scene stars|compound|brush|blot] [--out FILE.png]

#include "gui/tools/blot_demo_scene.h"
#include "gui/tools/brush_demo_scene.h"
#include "gui/tools/compound_part_demo_scene.h"
#include "gui/tools/effects_demo_scene.h"

#include "base/command_line.h"
#include "base/config/config_store.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string out = "effects.png";
    std::string scene = "stars";
    kovra::CommandLine line("usage: effects_demo [--scene stars|compound|brush|blot] [--out FILE.png]\n");
    line.value("--out", out).choice("--scene", scene, {"stars", "compound", "brush", "blot"});
    if (!line.parse(argc, argv))
        return 2;

    (void)kovra::corvel::application_config().load_values();
    namespace demo = kovra::game::gui::demo;
    const auto picture = scene == "compound" ? demo::draw_compound_part_demo()
                         : scene == "brush"  ? demo::draw_brush_reveal_demo()
                         : scene == "blot"   ? demo::draw_blot_demo(KOVRA_BUILT_DATA_DIR)
                                             : demo::draw_effects_demo();
    if (!Tulo::SavePng(out, picture->GetBits(), picture->GetWidth(), picture->GetHeight())) {
        std::fprintf(stderr, "effects_demo: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    std::printf("effects_demo: wrote %s\n", out.c_str());
    return 0;
}
