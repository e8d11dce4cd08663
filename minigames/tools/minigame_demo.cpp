// Runs one mini-game without the host screen and writes a screenshot:
//   minigame_demo --headless --type TYPE --id ID [--data FOLDER] [--table FILE] [--seed N]
//                 [--script FILE] [--frames N] [--expect-complete] [--reference FILE] --shot out.png
// FOLDER is the assembled data folder (the build's "data"); the settings table defaults to
// "logic/levels/mini_games.xml" below it, where the host reads it. A frame lasts 20 ms. The
// script drives the mouse, one command per line ('#' starts a comment):
//   move X Y | down | up | rdown | rup | click X Y | wait MS | button down | button up
// ("button" is the host screen's check button of the games that have one, such as the water
// test of pipe_move). The run ends after the script and the given number of frames more
// (default 1). With --reference the shot is compared with that PNG: at most one pixel in 200
// may differ by more than 8 in a channel (KOVRA_UPDATE_REFERENCE_IMAGES set writes it instead).
// The exit status is 0; 3 when --expect-complete was given and the game is not complete; 4 when
// the shot differs from the reference.

#include "minigames/common/mini_game_types.h"
#include "minigames/common/minigame_config.h"

#include "corvel/skins/skin_startup.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include "base/config_store.h"
#include "base/xml_attributes_reader.h"

#include "platform/random.h"

#include "framework/testing/png_reading.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
    std::string reference;
    int frames = 1;
    unsigned seed = 1;
    bool expect_complete = false;
};

class Run {
public:
    Run(kovra::corvel::MiniGameBase& game, std::string type) : m_game(game), m_type(std::move(type)) {}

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
        } else if (std::string state; word == "button" && in >> state && (state == "down" || state == "up")) {
            if (!kovra::minigames::press_test_button(m_type, m_game, state == "down")) {
                std::fprintf(stderr, "minigame_demo: script line %d: the game has no test button\n", number);
                return false;
            }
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
    std::string m_type;
    kovra::math::Point2i m_mouse;
};

// Compares the shot with the reference PNG, or writes the reference when asked to.
bool matches_reference(Tulo::MemoryImage& picture, const std::string& reference)
{
    if (std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES")) {
        if (Tulo::SavePng(reference, picture))
            return true;
        std::fprintf(stderr, "minigame_demo: cannot write the reference \"%s\"\n", reference.c_str());
        return false;
    }
    const Tulo::testing::PngPicture expected = Tulo::testing::ReadPng(reference);
    if (expected.width != picture.GetWidth() || expected.height != picture.GetHeight()) {
        std::fprintf(stderr, "minigame_demo: the reference \"%s\" is missing or of another size\n", reference.c_str());
        return false;
    }
    const std::uint32_t* bits = picture.GetBits();
    const std::vector<std::uint32_t> pixels(bits, bits + expected.pixels.size());
    const auto difference = Tulo::testing::ComparePictures(pixels, expected.pixels, 8);
    if (difference.pixels_over * 200 <= expected.width * expected.height)
        return true;
    std::fprintf(stderr, "minigame_demo: %d pixels differ from \"%s\", the worst by %d\n", difference.pixels_over,
                 reference.c_str(), difference.largest);
    return false;
}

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
        } else if (a == "--reference") {
            options.reference = argv[++i];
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
                             "[--seed N] [--script FILE] [--frames N] [--expect-complete] [--reference FILE] "
                             "--shot FILE.png\n");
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
    const std::string reference =
        options.reference.empty() ? "" : std::filesystem::absolute(options.reference).string();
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

    // Nothing loads the application's configuration here: its values take their defaults
    // (the design screen size, debug switches off).
    (void)kovra::corvel::application_config().load_values();
    platform::srand(options.seed);
    Run* run = nullptr;
    kovra::minigames::MiniGameServices services;
    services.mouse_position = [&run] { return run ? run->mouse() : kovra::math::Point2i{}; };
    auto game = kovra::minigames::create_mini_game(options.type, table, options.id, services);
    if (!game) {
        std::fprintf(stderr, "minigame_demo: Incorrect mini-game type: %s\n", options.type.c_str());
        return 1;
    }
    Run driver(*game, options.type);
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
    if (!reference.empty() && !matches_reference(picture, reference))
        return 4;
    const bool complete = game->is_complete();
    std::printf("minigame_demo: wrote %s; the game is %s\n", shot.c_str(), complete ? "complete" : "not complete");
    return options.expect_complete && !complete ? 3 : 0;
}
