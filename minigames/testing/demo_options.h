#pragma once
// The command line of the two mini-game demo programs (without and with the host screen): the
// options they share, and the few only one of them knows, which that program names in `extra`
// ("--table" for the hostless one, "--box-shot", "--box-reference" and "--cheating" for the
// host's). Any other option, or a value missing, refuses the line; type, id and shot are required.

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kovra::minigames::testing {

struct DemoOptions {
    std::string data;  // the program sets its build's data folder first
    std::string table;
    std::string type;
    std::string id;
    std::string script;
    std::string shot;
    std::string reference;
    std::string box_shot;
    std::string box_reference;
    int frames = 1;
    unsigned seed = 1;
    bool expect_complete = false;
    bool cheating = false;  // the developer switch "debug/@cheating"
};

inline bool parse_demo_options(int argc, char** argv, DemoOptions& options, std::initializer_list<std::string_view> extra)
{
    const auto known = [&](std::string_view a) { return std::find(extra.begin(), extra.end(), a) != extra.end(); };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless")
            continue;  // the only way these programs draw
        if (a == "--expect-complete") {
            options.expect_complete = true;
            continue;
        }
        if (a == "--cheating" && known(a)) {
            options.cheating = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (a == "--type") {
            options.type = value;
        } else if (a == "--id") {
            options.id = value;
        } else if (a == "--data") {
            options.data = value;
        } else if (a == "--script") {
            options.script = value;
        } else if (a == "--frames") {
            options.frames = std::atoi(value);
        } else if (a == "--seed") {
            options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        } else if (a == "--reference") {
            options.reference = value;
        } else if (a == "--shot") {
            options.shot = value;
        } else if (a == "--table" && known(a)) {
            options.table = value;
        } else if (a == "--box-shot" && known(a)) {
            options.box_shot = value;
        } else if (a == "--box-reference" && known(a)) {
            options.box_reference = value;
        } else {
            return false;
        }
    }
    return !options.type.empty() && !options.id.empty() && !options.shot.empty();
}

}  // namespace kovra::minigames::testing
