// Writes an a3d animation from a text description (see a3d_description.h):
//   a3dmaker DESCRIPTION OUTPUT.a3d
#include "corvel/a3d/animation.h"
#include "corvel/a3d/animation_file.h"
#include "corvel/a3d/tools/a3d_description.h"
#include "base/command_line.h"

#include <cstdio>
#include <exception>
#include <fstream>

// Exits with 2 when the command line does not parse, with 1 when the description cannot be opened,
// built or written out, and with 0 once the animation is saved.
int main(int argc, char** argv)
{
    std::string description_file;
    std::string out_file;
    kovra::CommandLine line("usage: a3dmaker DESCRIPTION OUTPUT.a3d\n");
    line.positional("DESCRIPTION", description_file).positional("OUTPUT.a3d", out_file);
    if (!line.parse(argc, argv))
        return 2;
    std::ifstream description(description_file);
    if (!description) {
        std::fprintf(stderr, "a3dmaker: cannot open \"%s\"\n", description_file.c_str());
        return 1;
    }
    // The output path is first used after build_animation has returned, so a description that
    // fails to build leaves an existing output file as it was.
    try {
        const auto animation = kovra::corvel::a3d::build_animation(description);
        if (!kovra::corvel::a3d::save_animation_file(out_file, *animation)) {
            std::fprintf(stderr, "a3dmaker: cannot write \"%s\"\n", out_file.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a3dmaker: %s: %s\n", description_file.c_str(), e.what());
        return 1;
    }
    return 0;
}
