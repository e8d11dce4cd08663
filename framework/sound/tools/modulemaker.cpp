// modulemaker: writes a four-channel tracker module from a text description of synthesised
// samples and a pattern listing (module_description.h). The build makes the demo data's module
// music with it.
//   modulemaker DESCRIPTION OUT.mod

#include "framework/sound/tools/module_description.h"

#include "base/command_line.h"
#include "base/files/replace_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    std::string description_file;
    std::string out_file;
    kovra::CommandLine line("usage: modulemaker DESCRIPTION OUT.mod\n");
    line.positional("DESCRIPTION", description_file).positional("OUT.mod", out_file);
    if (!line.parse(argc, argv))
        return 2;
    std::ifstream in(description_file);
    if (!in) {
        std::fprintf(stderr, "modulemaker: cannot read \"%s\"\n", description_file.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto description = Tulo::ParseModuleDescription(text.str(), error);
    if (!description) {
        std::fprintf(stderr, "modulemaker: %s: %s\n", description_file.c_str(), error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes = Tulo::WriteModFile(*description);
    if (!kovra::replace_file(out_file, std::string(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "modulemaker: cannot write \"%s\"\n", out_file.c_str());
        return 1;
    }
    return 0;
}
