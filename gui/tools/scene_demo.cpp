// Draws a demo level headless, through the display's 3D device or its software roads, and writes
// the last frame as a PNG; with --hud MODE, the demo level in that play mode under the in-game
// interface instead:
//   scene_demo [--level NAME] [--frames N] [--shot out.png] [--software] [--unlit]
//              [--source-data DIR] [--built-data DIR] [--hud by_title|search_differences|...]

#include "gui/tools/headless_screen.h"
#include "gui/tools/hud_demo_scene.h"
#include "gui/tools/level_scene.h"

#include "base/command_line.h"
#include "base/config/config_store.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/surface/dd_image.h"

#include <cstdio>
#include <exception>
#include <string>


// Returns 2 for a command line that does not parse, 1 when loading, drawing or saving fails, and 0
// once the PNG is written. With --hud the picture depends on the mode alone: that branch returns
// before the level scene exists, so --level, --frames, --software, --unlit and the two data
// folders do not affect it.
int main(int argc, char** argv)
{
    using namespace kovra::game::gui::demo;
    LevelSceneOptions options = default_level_scene_options();
    int frames = 1;
    std::string shot = "scene.png";
    bool software = false;
    std::string hud;
    bool unlit = false;
    std::filesystem::path source_data, built_data;
    kovra::CommandLine line("usage: scene_demo [--level NAME] [--frames N] [--shot out.png] [--software] [--unlit]\n"
                            "                  [--source-data DIR] [--built-data DIR] [--hud MODE]\n");
    line.value("--level", options.level)
        .value("--frames", frames)
        .value("--shot", shot)
        .flag("--software", software)
        .flag("--unlit", unlit)
        .value("--source-data", source_data)
        .value("--built-data", built_data)
        .value("--hud", hud);
    if (!line.parse(argc, argv))
        return 2;
    // Zero or a negative count becomes 1, so the loop below draws at least one frame before the
    // pixels are read.
    frames = std::max(1, frames);
    if (unlit)
        options.lighting = false;
    // An empty path means the option was not given, and the default folder stays.
    if (!source_data.empty())
        options.source_data = std::filesystem::absolute(source_data);
    if (!built_data.empty())
        options.built_data = std::filesystem::absolute(built_data);

    // Resolved against the directory the tool was started from, before any loading, so a later
    // change of working directory cannot move the output.
    const std::filesystem::path shot_path = std::filesystem::absolute(shot);
    try {
        (void)kovra::corvel::application_config().load_values();
        if (!hud.empty()) {
            const auto picture = draw_hud_demo(hud);
            if (!Tulo::SavePng(shot_path.string(), *picture)) {
                std::fprintf(stderr, "scene_demo: cannot write \"%s\"\n", shot_path.c_str());
                return 1;
            }
            std::printf("scene_demo: the interface over the demo level in %s: %s\n", hud.c_str(), shot_path.c_str());
            return 0;
        }
        HeadlessScreen screen(software);
        // The scene and the screen must agree on the road, so both take it from the same flag.
        options.acceleration_3d = !software;
        LevelScene scene(options, screen.display());
        scene.build_caches();
        Tulo::Graphics g(&screen.frame());
        // Every frame is a fixed step whatever the machine's speed: --frames 60 shows the scene
        // after one second of its own time. All frames go into the same image, so only the last
        // one is saved.
        for (int frame = 0; frame < frames; ++frame) {
            scene.update(1.0f / 60.0f);
            draw_level_frame(scene, g);
        }
        // The empty test comes first, so the writer is never handed a buffer with no pixels for
        // the full width and height.
        const auto pixels = screen.pixels();
        if (pixels.empty() || !Tulo::SavePng(shot_path.string(), pixels.data(), HeadlessScreen::width, HeadlessScreen::height)) {
            std::fprintf(stderr, "scene_demo: cannot write \"%s\"\n", shot_path.c_str());
            return 1;
        }
        // The road is asked of the screen, not read from the flag, so the line reports what was
        // used.
        std::printf("scene_demo: %s, %d frames through the %s road: %s\n", options.level.c_str(), frames,
                    screen.is_3d() ? "3D" : "software", shot_path.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene_demo: %s\n", e.what());
        return 1;
    }
}
