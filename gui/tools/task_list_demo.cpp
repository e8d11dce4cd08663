// Draws the demo level with its task list panel headless and writes the frame as a PNG:
//   task_list_demo [--mode by_title|search_pairs|search_differences|by_image|by_keys] [--no-take]
//                  [--shot out.png]

#include "gui/tools/headless_screen.h"
#include "gui/tools/task_list_demo_scene.h"

#include "framework/image/png_writer.h"
#include "base/command_line.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

// Returns 2 for a bad command line, 1 when the scene throws or the PNG cannot be written, and 0
// otherwise.
int main(int argc, char** argv)
{
    using namespace kovra::game::gui::demo;
    TaskListDemoOptions options;
    std::string shot = "task_list.png";
    bool no_take = false;
    kovra::CommandLine line("usage: task_list_demo [--mode PLAY_MODE] [--no-take] [--shot out.png]\n");
    line.value("--mode", options.play_mode).flag("--no-take", no_take).value("--shot", shot);
    if (!line.parse(argc, argv))
        return 2;
    // The option defaults to taking the first entry's object, so the switch only ever turns it
    // off.
    if (no_take)
        options.take_first = false;

    // Made absolute before drawing, because starting the skins moves the working directory to the
    // data folder's parent and a relative name would land there.
    const std::filesystem::path shot_path = std::filesystem::absolute(shot);
    try {
        const TaskListDemoFrame frame = draw_task_list_demo(options);
        if (!Tulo::SavePng(shot_path.string(), frame.pixels.data(), HeadlessScreen::width, HeadlessScreen::height)) {
            std::fprintf(stderr, "task_list_demo: cannot write \"%s\"\n", shot_path.c_str());
            return 1;
        }
        // The count is taken after the last drawn frame, so it includes what the take did to the
        // panel.
        std::printf("task_list_demo: %s, %zu entries: %s\n", options.play_mode.c_str(), frame.elements,
                    shot_path.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "task_list_demo: %s\n", e.what());
        return 1;
    }
}
