// Draws the demo level with its task list panel headless and writes the frame as a PNG:
//   task_list_demo [--mode by_title|search_pairs|search_differences|by_image|by_keys] [--no-take]
//                  [--shot out.png]

#include "gui/tools/headless_screen.h"
#include "gui/tools/task_list_demo_scene.h"

#include "framework/image/png_writer.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    using namespace kovra::game::gui::demo;
    TaskListDemoOptions options;
    std::string shot = "task_list.png";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--mode" && i + 1 < argc)
            options.play_mode = argv[++i];
        else if (a == "--no-take")
            options.take_first = false;
        else if (a == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else {
            std::fprintf(stderr, "usage: task_list_demo [--mode PLAY_MODE] [--no-take] [--shot out.png]\n");
            return 2;
        }
    }
    const std::filesystem::path shot_path = std::filesystem::absolute(shot);
    try {
        const TaskListDemoFrame frame = draw_task_list_demo(options);
        if (!Tulo::SavePng(shot_path.string(), frame.pixels.data(), HeadlessScreen::width, HeadlessScreen::height)) {
            std::fprintf(stderr, "task_list_demo: cannot write \"%s\"\n", shot_path.c_str());
            return 1;
        }
        std::printf("task_list_demo: %s, %zu entries: %s\n", options.play_mode.c_str(), frame.elements,
                    shot_path.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "task_list_demo: %s\n", e.what());
        return 1;
    }
}
