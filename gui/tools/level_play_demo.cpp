// Plays a demo level on the play desktop headless from a script of input and writes the last
// frame as a PNG (the script's lines are listed in gui/tools/level_play.h):
//   level_play_demo [--level NAME] [--mode MODE] [--script FILE] [--shot out.png] [--software]
//                   [--source-data DIR] [--built-data DIR]
// Without a script every wanted object is found. What happened is printed line by line.

#include "gui/tools/level_play.h"

#include "base/command_line.h"
#include "base/config/config_store.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>


int main(int argc, char** argv)
{
    using namespace kovra::game::gui::demo;
    LevelPlayOptions options = default_level_play_options();
    std::string script_path;
    std::string shot = "level_play.png";
    std::filesystem::path source_data, built_data;
    kovra::CommandLine line("usage: level_play_demo [--level NAME] [--mode MODE] [--script FILE] [--shot out.png]\n"
                            "                       [--software] [--source-data DIR] [--built-data DIR]\n");
    line.value("--level", options.level)
        .value("--mode", options.play_mode)
        .value("--script", script_path)
        .value("--shot", shot)
        .flag("--software", options.software)
        .value("--source-data", source_data)
        .value("--built-data", built_data);
    if (!line.parse(argc, argv))
        return 2;
    // Named relative to where the program was started, before the play changes folder.
    if (!script_path.empty())
        script_path = std::filesystem::absolute(script_path).string();
    if (!source_data.empty())
        options.source_data = std::filesystem::absolute(source_data);
    if (!built_data.empty())
        options.built_data = std::filesystem::absolute(built_data);

    const std::string shot_path = std::filesystem::absolute(shot).string();
    try {
        (void)kovra::corvel::application_config().load_values();
        std::stringstream script("wait 200\nfind_all\nwait 500\n");
        if (!script_path.empty()) {
            std::ifstream file(script_path);
            if (!file) {
                std::fprintf(stderr, "level_play_demo: cannot read \"%s\"\n", script_path.c_str());
                return 1;
            }
            script.str(std::string());
            script << file.rdbuf();
        }
        LevelPlay play(options);
        const bool ran = !play.started() || play.run_script(script);
        for (const std::string& line : play.journal())
            std::printf("%s\n", line.c_str());
        if (!play.save_shot(shot_path)) {
            std::fprintf(stderr, "level_play_demo: cannot write \"%s\"\n", shot_path.c_str());
            return 1;
        }
        std::printf("level_play_demo: %s: %s\n", options.level.c_str(), shot_path.c_str());
        return play.started() && ran ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level_play_demo: %s\n", e.what());
        return 1;
    }
}
