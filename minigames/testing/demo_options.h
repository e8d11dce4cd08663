#pragma once
// The command line of the two mini-game demo programs (without and with the host screen): the
// options they share, and the few only one of them knows, which that program names in `extra`
// ("--table" for the hostless one, "--box-shot", "--box-reference" and "--cheating" for the
// host's). Any other option, or a value missing, refuses the line; type, id and shot are required.

#include "base/command_line.h"

#include <algorithm>
#include <cstdint>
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
    std::uint32_t seed = 1;
    bool expect_complete = false;
    bool cheating = false;  // the developer switch "debug/@cheating"
};

// On a fault prints `usage` to stderr and answers false.
inline bool parse_demo_options(int argc, char** argv, DemoOptions& options, std::initializer_list<std::string_view> extra,
                               std::string usage)
{
    const auto known = [&](std::string_view a) { return std::find(extra.begin(), extra.end(), a) != extra.end(); };
    bool headless = false;  // the only way these programs draw
    kovra::CommandLine line(std::move(usage));
    line.flag("--headless", headless)
        .flag("--expect-complete", options.expect_complete)
        .value("--type", options.type)
        .value("--id", options.id)
        .value("--data", options.data)
        .value("--script", options.script)
        .value("--frames", options.frames)
        .value("--seed", options.seed)
        .value("--reference", options.reference)
        .value("--shot", options.shot);
    if (known("--cheating"))
        line.flag("--cheating", options.cheating);
    if (known("--table"))
        line.value("--table", options.table);
    if (known("--box-shot"))
        line.value("--box-shot", options.box_shot);
    if (known("--box-reference"))
        line.value("--box-reference", options.box_reference);
    if (!line.parse(argc, argv))
        return false;
    if (options.type.empty() || options.id.empty() || options.shot.empty()) {
        line.print_usage();
        return false;
    }
    return true;
}

}  // namespace kovra::minigames::testing
