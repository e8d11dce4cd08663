// Runs one mini-game without the host screen and writes a screenshot:
//   minigame_demo --headless --type TYPE --id ID [--data FOLDER] [--table FILE] [--seed N]
//                 [--script FILE] [--frames N] [--expect-complete] [--reference FILE] --shot out.png
// FOLDER is the assembled data folder (the build's "data"); the settings table defaults to
// "logic/levels/mini_games.xml" below it, where the host reads it. A frame lasts 20 ms. The
// script drives the mouse, one command per line ('#' starts a comment):
//   move X Y | down | up | rdown | rup | click X Y | rclick X Y | wait MS | test | button down|up
//   | key CODE down|up | panel NAME down|up
// ("test" presses and releases the host's test button, "button" only presses or releases it:
// the combination lock's check, pipe move's water test; "key" changes a key of the input the
// game reads, by virtual-key code; "panel" presses or releases a button of the host's panel
// around the game by its name: the radio's knobs and transmitter switch). The run ends after the
// script and the given number of frames more (default 1). With --reference the shot is compared
// with that PNG (at most one pixel in 200 may differ by more than 8 steps in a channel; with
// KOVRA_UPDATE_REFERENCE_IMAGES set the reference is written instead). The exit status is 0, 3
// when --expect-complete was given and the game is not complete, 4 when the shot differs.

#include "minigames/registry/mini_game_registry.h"
#include "minigames/common/minigame_config.h"
#include "minigames/testing/demo_options.h"
#include "minigames/testing/reference_picture.h"

#include "corvel/events/input.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/image_files/image_lib.h"
#include "framework/raster/rasterizer_table.h"
#include "framework/resources/memory_resource_host.h"
#include "framework/resources/resource_manager.h"

#include "base/config/config_store.h"
#include "base/xml/xml_attributes_reader.h"

#include "platform/random.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef KOVRA_BUILD_DATA_DIR
#define KOVRA_BUILD_DATA_DIR "data"
#endif

namespace {

using kovra::minigames::testing::matches_reference;

constexpr int frame_ms = 20;

using Options = kovra::minigames::testing::DemoOptions;

class Run {
public:
    Run(kovra::corvel::MiniGameBase& game, kovra::minigames::MiniGameTestAction test,
        std::vector<kovra::minigames::MiniGamePanelButton> panel)
        : m_game(game), m_test(std::move(test)), m_panel(std::move(panel))
    {
        m_game.set_owner_value(&m_input);
    }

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
        const auto click = [&](void (kovra::corvel::MiniGameBase::*down)(), void (kovra::corvel::MiniGameBase::*up)()) {
            m_mouse = {x, y};
            frames(1);
            (m_game.*down)();
            frames(1);
            (m_game.*up)();
        };
        if (word == "move" && in >> x >> y) {
            m_mouse = {x, y};
        } else if (word == "click" && in >> x >> y) {
            click(&kovra::corvel::MiniGameBase::lbutton_down, &kovra::corvel::MiniGameBase::lbutton_up);
        } else if (word == "rclick" && in >> x >> y) {
            click(&kovra::corvel::MiniGameBase::rbutton_down, &kovra::corvel::MiniGameBase::rbutton_up);
        } else if (word == "test") {
            if (m_test) {
                m_test(m_game, true);
                m_test(m_game, false);
            }
        } else if (word == "button" && in >> word && (word == "down" || word == "up")) {
            if (m_test)
                m_test(m_game, word == "down");
        } else if (word == "key" && in >> x >> word && (word == "down" || word == "up")) {
            m_input.set_key_down(static_cast<std::uint32_t>(x), word == "down");
        } else if (std::string name, state; word == "panel" && in >> name >> state && (state == "down" || state == "up")) {
            const auto button = std::find_if(m_panel.begin(), m_panel.end(), [&](const auto& b) { return b.name == name; });
            if (button == m_panel.end()) {
                std::fprintf(stderr, "minigame_demo: script line %d: the game has no panel button %s\n", number, name.c_str());
                return false;
            }
            button->action(m_game, state == "down");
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
    kovra::minigames::MiniGameTestAction m_test;
    kovra::corvel::Input m_input;
    std::vector<kovra::minigames::MiniGamePanelButton> m_panel;
    kovra::math::Point2i m_mouse;
};

// The games that draw text take their fonts from the main skin's resources: the skin is made
// again over a resource manager and every font its manifest declares is loaded (the manifest's
// paths are relative to the data folder's parent, the current folder while the skins live). A
// font that does not load is simply missing.
void load_skin_fonts(Tulo::ResourceManager& resources)
{
    kovra::corvel::Skin::create_instance(&resources);
    for (const auto& [id, record] : resources.Fonts())
        (void)resources.FetchFont(id);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    options.data = KOVRA_BUILD_DATA_DIR;
    if (!kovra::minigames::testing::parse_demo_options(
            argc, argv, options, {"--table"},
            "usage: minigame_demo --headless --type TYPE --id ID [--data FOLDER] [--table FILE] "
            "[--seed N] [--script FILE] [--frames N] [--expect-complete] --shot FILE.png\n"))
        return 2;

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
    const std::string reference =
        options.reference.empty() ? "" : std::filesystem::absolute(options.reference).string();

    std::string error;
    const auto skins = kovra::corvel::SkinStartup::open(options.data, "", error);
    if (!skins) {
        std::fprintf(stderr, "minigame_demo: %s\n", error.c_str());
        return 1;
    }
    Tulo::MemoryResourceHost resource_host;
    Tulo::ResourceManager resources(&resource_host);
    load_skin_fonts(resources);
    const std::string table_file =
        table_path.empty() ? skins->data_folder() + "logic/levels/mini_games.xml" : table_path;
    kovra::corvel::XmlAttributesReader table;
    if (!table.load(table_file)) {
        std::fprintf(stderr, "minigame_demo: Could not load: %s\n", table_file.c_str());
        return 1;
    }

    // No configuration file: every configuration value the games read (the screen size, the
    // debug switches) takes its default.
    (void)kovra::corvel::application_config().load("");
    (void)kovra::corvel::application_config().load_values();
    Tulo::InitRasterizerTable();  // the triangle lists' software path, as the application does at start-up
    platform::srand(options.seed);
    Run* run = nullptr;
    kovra::minigames::MiniGameServices services;
    services.mouse_position = [&run] { return run ? run->mouse() : kovra::math::Point2i{}; };
    services.settings_file = table_file;
    const auto& types = kovra::minigames::mini_game_types();
    const auto type = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.name == options.type; });
    if (type == types.end()) {
        std::fprintf(stderr, "minigame_demo: Incorrect mini-game type: %s\n", options.type.c_str());
        return 1;
    }
    auto game = kovra::minigames::create_mini_game(options.type, table, options.id, services);
    if (!game) {
        std::fprintf(stderr, "minigame_demo: the mini-game \"%s\" could not be made from %s (see the log)\n",
                     options.id.c_str(), table_file.c_str());
        return 1;
    }
    Run driver(*game, type->test, type->panel);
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
    if (options.expect_complete && !complete)
        return 3;
    return !reference.empty() && !matches_reference(picture, reference, "minigame_demo") ? 4 : 0;
}
