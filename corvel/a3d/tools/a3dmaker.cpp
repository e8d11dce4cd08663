// Writes an a3d animation from a text description (see a3d_description.h):
//   a3dmaker DESCRIPTION OUTPUT.a3d
#include "corvel/a3d/animation.h"
#include "corvel/a3d/animation_file.h"
#include "corvel/a3d/tools/a3d_description.h"

#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: a3dmaker DESCRIPTION OUTPUT.a3d\n");
        return 2;
    }
    std::ifstream description(argv[1]);
    if (!description) {
        std::fprintf(stderr, "a3dmaker: cannot open \"%s\"\n", argv[1]);
        return 1;
    }
    try {
        const auto animation = kovra::corvel::a3d::build_animation(description);
        if (!kovra::corvel::a3d::save_animation_file(argv[2], *animation)) {
            std::fprintf(stderr, "a3dmaker: cannot write \"%s\"\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a3dmaker: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
