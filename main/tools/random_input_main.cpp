// Writes a seeded random-input script for `kovra --script`: clicks (most on the places the skin
// names), drags, wheel turns, keys and typing with pauses, over a screen of the program's size.
//   random_input --seed N --seconds S [--skin data/skin_en.xml] [--size W H] [--out FILE]
// The close question's "yes" and the main menu's "exit" are never aimed at, so that a run mostly
// goes on (the close message and keys still reach the question).

#include "main/tools/random_input.h"

#include "base/xml_node_reader.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int random_input_usage()
{
    std::fputs("usage: random_input --seed N --seconds S [--skin FILE] [--size W H] [--out FILE]\n", stderr);
    return 2;
}

bool read_number(const char* text, unsigned long limit, unsigned long& value)
{
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0' && value <= limit;
}

}  // namespace

int main(int argc, char** argv)
{
    kovra::game::tools::RandomInputSettings settings;
    std::string skin_file;
    std::string out_file;
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        unsigned long value = 0, value2 = 0;
        if (a == "--seed" && i + 1 < argc && read_number(argv[++i], 0xFFFFFFFFul, value)) {
            settings.seed = static_cast<std::uint32_t>(value);
            seeded = true;
        } else if (a == "--seconds" && i + 1 < argc && read_number(argv[++i], 24ul * 3600, value))
            settings.milliseconds = static_cast<std::uint32_t>(value * 1000);
        else if (a == "--skin" && i + 1 < argc)
            skin_file = argv[++i];
        else if (a == "--size" && i + 2 < argc && read_number(argv[i + 1], 16384, value) &&
                 read_number(argv[i + 2], 16384, value2) && value > 0 && value2 > 0) {
            settings.screen_width = static_cast<int>(value);
            settings.screen_height = static_cast<int>(value2);
            i += 2;
        } else if (a == "--out" && i + 1 < argc)
            out_file = argv[++i];
        else
            return random_input_usage();
    }
    if (!seeded)
        return random_input_usage();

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
