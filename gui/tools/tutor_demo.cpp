// Draws the tutorial's look headless into a PNG: the dark overlay with a window cut out and a
// tutor tooltip pointing into it; or, with --level, the demo level played by a new player who
// clicks where nothing lies until the tutor explains bad clicks over the dimmed screen.
//   tutor_demo [--data FOLDER] [--out FILE.png] [--level [--tutor-off]]
#include "gui/tools/tutor_demo_level.h"
#include "gui/tools/tutor_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "base/command_line.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string data = KOVRA_BUILT_DATA_DIR;
    std::string out = "tutor_demo.png";
    bool level = false;
    bool tutor_off = false;
    kovra::CommandLine line("usage: tutor_demo [--data FOLDER] [--out FILE.png] [--level [--tutor-off]]\n");
    line.value("--data", data).value("--out", out).flag("--level", level).flag("--tutor-off", tutor_off);
    if (!line.parse(argc, argv))
        return 2;

    if (level) {
        try {
            kovra::game::gui::demo::TutorDemoLevel run(KOVRA_SOURCE_DATA_DIR, data, tutor_off);
            const int clicks = run.bad_clicks_until_lesson(12);
            std::printf("%d bad clicks; lesson %s\n", clicks, run.overlay() ? "shown" : "not shown");
            if (!run.save_shot(out)) {
                std::fprintf(stderr, "tutor_demo: cannot write %s\n", out.c_str());
                return 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tutor_demo: %s\n", e.what());
            return 1;
        }
        return 0;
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
