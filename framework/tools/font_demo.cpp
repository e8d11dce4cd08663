// Draws the demo's fonts headless and writes the picture as a PNG:
//   font_demo [--data FOLDER] [--out fonts.png]
// FOLDER holds the image fonts that the build renders (fonts/main.txt and the others).

#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "framework/tools/font_demo_scene.h"
#include "base/command_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#ifndef KOVRA_BUILD_DATA_DIR
#define KOVRA_BUILD_DATA_DIR "data"
#endif

int main(int argc, char** argv)
{
    std::string data = KOVRA_BUILD_DATA_DIR;
    std::string out = "fonts.png";
    kovra::CommandLine line("usage: font_demo [--data FOLDER] [--out FILE.png]\n");
    line.value("--data", data).value("--out", out);
    if (!line.parse(argc, argv))
        return 2;

    std::string error;
    const auto image = Tulo::DrawFontDemoScene(data, error);
    if (!image) {
        std::fprintf(stderr, "font_demo: %s\n", error.c_str());
        return 1;
    }
    ImageLib::Image picture(image->GetWidth(), image->GetHeight());
    std::copy_n(image->GetBits(), picture.PixelCount(), picture.bits.get());
    if (!ImageLib::SavePng(out, picture)) {
        std::fprintf(stderr, "font_demo: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    std::printf("font_demo: wrote %s (%d x %d)\n", out.c_str(), picture.width, picture.height);
    return 0;
}
