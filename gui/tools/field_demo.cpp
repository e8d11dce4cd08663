// Draws the figures on the field headless from the demo data and writes the picture as a PNG:
//   field_demo [--scene ghost|fairy] [--out FILE.png] [--source-data DIR] [--built-data DIR]

#include "gui/tools/field_demo_scene.h"

#include "base/command_line.h"
#include "base/config/config_store.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace kovra::game::gui::demo;
    std::string scene = "ghost";
    std::string out;
    // Both folders start from the defaults, so --source-data can be given alone and --built-data
    // keeps its value.
    FieldSceneData data = default_field_scene_data();
    kovra::CommandLine line("usage: field_demo [--scene ghost|fairy] [--out FILE.png] [--source-data DIR] "
                            "[--built-data DIR]\n");
    line.choice("--scene", scene, {"ghost", "fairy"})
        .value("--out", out)
        .value("--source-data", data.source_data)
        .value("--built-data", data.built_data);
    // A bad command line ends with 2, which a caller can tell from the 1 used below for unreadable
    // data or a picture that cannot be written.
    if (!line.parse(argc, argv))
        return 2;

    // The default name depends on the chosen scene, so it is worked out after parsing: "--scene
    // fairy" without --out writes fairy.png.
    if (out.empty())
        out = scene + ".png";
    (void)kovra::corvel::application_config().load_values();
    const auto picture = scene == "ghost" ? draw_ghost_wave_demo(data) : draw_fairy_tooltip_demo(data);
    // Both drawing functions report unreadable data by returning null, so this test has to come
    // before the picture is used for saving.
    if (!picture) {
        std::fprintf(stderr, "field_demo: the demo data cannot be read (%s, %s)\n", data.source_data.c_str(),
                     data.built_data.c_str());
        return 1;
    }
    if (!Tulo::SavePng(out, picture->GetBits(), picture->GetWidth(), picture->GetHeight())) {
        std::fprintf(stderr, "field_demo: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    std::printf("field_demo: wrote %s\n", out.c_str());
    return 0;
}
