// Draws the scenario screen of the demo campaign headless into a PNG.
//   scenario_demo [--data FOLDER] [--quests FILE] [--lang en|ru] [--out FILE.png]
#include "gui/tools/scenario_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "base/command_line.h"

#include <cstdio>
#include <string>

// Exits with 2 when the command line does not parse, 1 when the screen cannot be drawn or the file
// cannot be written, and 0 once the picture is saved.
int main(int argc, char** argv)
{
    std::string data = KOVRA_BUILT_DATA_DIR;
    // Joined by the compiler, so the macro must expand to a string literal.
    std::string quests = KOVRA_SOURCE_DATA_DIR "/logic/levels/dialogs.xml";
    std::string language = "en";
    std::string out = "scenario_demo.png";
    kovra::CommandLine line("usage: scenario_demo [--data FOLDER] [--quests FILE] [--lang en|ru] [--out FILE.png]\n");
    // The variables' initial values are the defaults; an option that is absent leaves its variable
    // as it was.
    line.value("--data", data).value("--quests", quests).value("--lang", language).value("--out", out);
    if (!line.parse(argc, argv))
        return 2;

    std::string error;
    const auto picture = kovra::game::gui::demo::draw_scenario_demo(data, language, quests, error);
    // A null picture means the reason is in error.
    if (!picture) {
        std::fprintf(stderr, "scenario_demo: %s\n", error.c_str());
        return 1;
    }
    if (!Tulo::SavePng(out, picture->GetBits(), picture->GetWidth(), picture->GetHeight())) {
        std::fprintf(stderr, "scenario_demo: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
