// Writes a seeded random-input script for `kovra --script`: clicks (most on the places the skin
// names), drags, wheel turns, keys and typing with pauses, over a screen of the program's size.
//   random_input --seed N --seconds S [--skin data/skin_en.xml] [--size W H] [--opening]
//                [--prefer SCREEN,SCREEN...] [--out FILE]
// --opening starts as a player starts the game: a name for the new player box, Play and the
// first comic paged through. --prefer names the skin's screens the run mostly shows (e.g.
// "game" at a level): half of the aimed clicks go to their places.
// The close question's "yes" and the main menu's "exit" are never aimed at, so that a run mostly
// goes on (the close message and keys still reach the question).

#include "main/tools/random_input.h"

#include "base/command_line.h"
#include "base/xml/xml_node_reader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {


}  // namespace

int main(int argc, char** argv)
{
    kovra::game::tools::RandomInputSettings settings;
    std::string skin_file;
    std::string out_file;
    std::string preferred;
    std::uint32_t seconds = settings.milliseconds / 1000;
    kovra::CommandLine line(
        "usage: random_input --seed N --seconds S [--skin FILE] [--size W H] [--opening] [--prefer SCREEN,...] "
        "[--out FILE]\n");
    line.value("--seed", settings.seed)
        .required()
        .value("--seconds", seconds, 0, 24 * 3600)
        .value("--skin", skin_file)
        .pair("--size", settings.screen_width, settings.screen_height, 1, 16384)
        .value("--out", out_file)
        .flag("--opening", settings.opening)
        .value("--prefer", preferred);
    if (!line.parse(argc, argv))
        return 2;
    if (line.given("--seconds"))
        settings.milliseconds = seconds * 1000;
    for (std::size_t from = 0; from < preferred.size();) {
        const std::size_t comma = std::min(preferred.find(',', from), preferred.size());
        if (comma > from)
            settings.preferred_screens.push_back(preferred.substr(from, comma - from));
        from = comma + 1;
    }


    std::vector<kovra::game::tools::ClickTarget> targets;
    if (!skin_file.empty()) {
        kovra::corvel::xml::XmlNodeReader skin;
        if (!skin.load(skin_file) || skin.failed()) {
            std::fprintf(stderr, "random_input: cannot read the skin \"%s\"\n", skin_file.c_str());
            return 1;
        }
        targets = kovra::game::tools::skin_click_targets(skin, settings.screen_width, settings.screen_height,
                                                         {"confirm-close-game/ok", "main/exit"});
    }
    const std::string script = kovra::game::tools::random_input_script(settings, targets);
    if (out_file.empty()) {
        std::cout << script;
        return std::cout ? 0 : 1;
    }
    std::ofstream out(out_file, std::ios::binary);
    out << script;
    if (!out.flush()) {
        std::fprintf(stderr, "random_input: cannot write \"%s\"\n", out_file.c_str());
        return 1;
    }
    return 0;
}
