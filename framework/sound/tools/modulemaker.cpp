// modulemaker: writes a four-channel tracker module from a text description of synthesised
// samples and a pattern listing (module_description.h). The build makes the demo data's module
// music with it.
//   modulemaker DESCRIPTION OUT.mod

#include "framework/sound/tools/module_description.h"

#include "base/replace_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: modulemaker DESCRIPTION OUT.mod\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "modulemaker: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto description = Tulo::ParseModuleDescription(text.str(), error);
    if (!description) {
        std::fprintf(stderr, "modulemaker: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes = Tulo::WriteModFile(*description);
    if (!kovra::replace_file(argv[2], std::string(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "modulemaker: cannot write \"%s\"\n", argv[2]);
        return 1;
    }
    return 0;
}
