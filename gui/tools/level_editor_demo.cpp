// Draws the level editor's overlay over the demo level headless and writes the frame as a PNG:
//   level_editor_demo [--mode 0..4] [--plane N] [--place ID] [--shot out.png]

#include "gui/tools/headless_screen.h"
#include "gui/tools/level_editor_demo_scene.h"

#include "framework/image/png_writer.h"
#include "base/command_line.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

// Returns 2 for a command line that does not parse, 1 when the scene cannot be drawn or the file
// not written, and 0 once the picture is saved.
int main(int argc, char** argv)
{
    using namespace kovra::game::gui::demo;
    LevelEditorDemoOptions options;
    std::string shot = "level_editor.png";
    kovra::CommandLine line("usage: level_editor_demo [--mode 0..4] [--plane N] [--place ID] [--shot out.png]\n");
    line.value("--mode", options.mode)
        .value("--plane", options.plane)
        .value("--place", options.place_id)
        .value("--shot", shot);
    if (!line.parse(argc, argv))
        return 2;

    // Resolved before the scene is drawn, so that a relative name means the folder the program was
    // started in, even if the drawing changes the current one. The file need not exist yet.
    const std::filesystem::path shot_path = std::filesystem::absolute(shot);
    try {
        const auto pixels = draw_level_editor_demo(options);
        // The writer gets a bare pointer, so the size passed has to be that of the drawn frame.
        if (!Tulo::SavePng(shot_path.string(), pixels.data(), HeadlessScreen::width, HeadlessScreen::height)) {
            std::fprintf(stderr, "level_editor_demo: cannot write \"%s\"\n", shot_path.c_str());
            return 1;
        }
        std::printf("level_editor_demo: %s\n", shot_path.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level_editor_demo: %s\n", e.what());
        return 1;
    }
}
