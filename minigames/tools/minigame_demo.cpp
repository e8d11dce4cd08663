// Runs one mini-game without the host screen and writes a screenshot:
//   minigame_demo --headless --type TYPE --id ID [--data FOLDER] [--table FILE] [--seed N]
//                 [--script FILE] [--frames N] [--expect-complete] --shot out.png
// FOLDER is the assembled data folder (the build's "data"); the settings table defaults to
// "logic/levels/mini_games.xml" below it, where the host reads it. A frame lasts 20 ms. The
// script drives the mouse, one command per line ('#' starts a comment):
//   move X Y | down | up | rdown | rup | click X Y | wait MS
// The run ends after the script and the given number of frames more (default 1). The exit
// status is 0, or 3 when --expect-complete was given and the game is not complete.

#include "minigames/common/mini_game_types.h"
#include "minigames/common/minigame_config.h"

#include "corvel/skins/skin_startup.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include "base/xml_attributes_reader.h"

#include "platform/random.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#ifndef KOVRA_BUILD_DATA_DIR
#define KOVRA_BUILD_DATA_DIR "data"
#endif

namespace {

constexpr int frame_ms = 20;

struct Options {
    std::string data = KOVRA_BUILD_DATA_DIR;
    std::string table;
    std::string type;
    std::string id;
    std::string script;
    std::string shot;
    int frames = 1;
    unsigned seed = 1;
    bool expect_complete = false;
};

class Run {
public:
    explicit Run(kovra::corvel::MiniGameBase& game) : m_game(game) {}

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_game.update(frame_ms / 1000.0f);
    }

    // False with a message on a line it does not know.
    bool command(const std::string& line, int number)
    {
        std::istringstream in(line.substr(0, line.find('#')));
        std::string word;
        if (!(in >> word))
            return true;
        int x = 0;
        int y = 0;
        if (word == "move" && in >> x >> y) {
            m_mouse = {x, y};
        } else if (word == "click" && in >> x >> y) {
            m_mouse = {x, y};
            frames(1);
            m_game.lbutton_down();
            frames(1);
            m_game.lbutton_up();
        } else if (word == "down") {
            m_game.lbutton_down();
        } else if (word == "up") {
            m_game.lbutton_up();
        } else if (word == "rdown") {
            m_game.rbutton_down();
        } else if (word == "rup") {
            m_game.rbutton_up();
        } else if (word == "wait" && in >> x && x >= 0) {
            frames((x + frame_ms - 1) / frame_ms);
            return true;
        } else {
            std::fprintf(stderr, "minigame_demo: script line %d not understood: %s\n", number, line.c_str());
            return false;
        }
        frames(1);
        return true;
    }

    kovra::math::Point2i mouse() const { return m_mouse; }

private:
    kovra::corvel::MiniGameBase& m_game;
    kovra::math::Point2i m_mouse;
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--headless") {
            // The only way this program draws.
        } else if (a == "--expect-complete") {
            options.expect_complete = true;
        } else if (!has_value) {
            return false;
        } else if (a == "--type") {
            options.type = argv[++i];
        } else if (a == "--id") {
            options.id = argv[++i];
        } else if (a == "--data") {
            options.data = argv[++i];
        } else if (a == "--table") {
            options.table = argv[++i];
        } else if (a == "--script") {
            options.script = argv[++i];
        } else if (a == "--frames") {
            options.frames = std::atoi(argv[++i]);
        } else if (a == "--seed") {
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--shot") {
            options.shot = argv[++i];
        } else {
            return false;
        }
    }
    return !options.type.empty() && !options.id.empty() && !options.shot.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: minigame_demo --headless --type TYPE --id ID [--data FOLDER] [--table FILE] "
                             "[--seed N] [--script FILE] [--frames N] [--expect-complete] --shot FILE.png\n");
        return 2;
    }
    // Read before the skins change the current folder.
    std::string script;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::fprintf(stderr, "minigame_demo: cannot read the script \"%s\"\n", options.script.c_str());
            return 1;
        }
        script.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string shot = std::filesystem::absolute(options.shot).string();
    const std::string table_path =
        options.table.empty() ? "" : std::filesystem::absolute(options.table).string();

    std::string error;
    const auto skins = kovra::corvel::SkinStartup::open(options.data, "", error);
    if (!skins) {
        std::fprintf(stderr, "minigame_demo: %s\n", error.c_str());
        return 1;
    }
    const std::string table_file =
        table_path.empty() ? skins->data_folder() + "logic/levels/mini_games.xml" : table_path;
    kovra::corvel::XmlAttributesReader table;
    if (!table.load(table_file)) {
        std::fprintf(stderr, "minigame_demo: Could not load: %s\n", table_file.c_str());
        return 1;
    }

    platform::srand(options.seed);
    Run* run = nullptr;
    kovra::minigames::MiniGameServices services;
    services.mouse_position = [&run] { return run ? run->mouse() : kovra::math::Point2i{}; };
    auto game = kovra::minigames::create_mini_game(options.type, table, options.id, services);
    if (!game) {
        std::fprintf(stderr, "minigame_demo: Incorrect mini-game type: %s\n", options.type.c_str());
        return 1;
    }
    Run driver(*game);
    run = &driver;
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!driver.command(line, number))
            return 1;
    }
    driver.frames(options.frames);

    Tulo::MemoryImage picture(nullptr);
    picture.SetSize(kovra::minigames::screen_lx.value(), kovra::minigames::screen_ly.value());
    Tulo::Graphics g(&picture);
    game->draw(&g);
    if (!Tulo::SavePng(shot, picture)) {
        std::fprintf(stderr, "minigame_demo: cannot write \"%s\"\n", shot.c_str());
        return 1;
    }
    const bool complete = game->is_complete();
    std::printf("minigame_demo: wrote %s; the game is %s\n", shot.c_str(), complete ? "complete" : "not complete");
    return options.expect_complete && !complete ? 3 : 0;
}
