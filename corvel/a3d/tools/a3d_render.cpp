// Renders one frame of an a3d animation headless into a PNG file:
//   a3d_render FILE TIME OUT.png [--size W H] [--origin X Y] [--placeholder-textures]
// Without --size the picture is the animation's bounds at that time; --origin says where the
// animation's origin lands (default: the bounds' top left at 0, 0). --placeholder-textures
// draws every texture as a checker coloured after its name (for data whose pictures cannot
// be decoded yet).
#include "corvel/a3d/animation.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/a3d/texture_source.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/raster/rasterizer_table.h"
#include "base/command_line.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace {

using kovra::corvel::a3d::TextureSource;

class PlaceholderTextures final : public TextureSource {
public:
    std::shared_ptr<Tulo::Image> get_image(const std::string& path) override
    {
        // The same path gives the same colours throughout a run; std::hash does not promise equal
        // values from one run to the next.
        const std::uint32_t hash = static_cast<std::uint32_t>(std::hash<std::string>()(path));
        // Or-ing in 0x404040 keeps each colour channel at 0x40 or more, so the light squares never
        // come near black.
        const std::uint32_t light = 0xFF000000u | (hash & 0x00FFFFFFu) | 0x00404040u;
        // The mask clears the lowest bit of each channel, so that the shift halves the channels
        // without one spilling into the next: 0xFF4150C1 becomes 0xFF202860.
        const std::uint32_t dark = 0xFF000000u | ((light & 0x00FEFEFEu) >> 1);
        auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
        image->SetSize(64, 64);
        std::uint32_t* bits = image->GetBits();
        // Squares are 8 pixels wide, starting with a light one at the top left.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                bits[y * 64 + x] = ((x / 8 + y / 8) % 2) ? dark : light;
        image->MarkBitsChanged();
        return image;
    }
};


}  // namespace

int main(int argc, char** argv)
{
    std::string file, out;
    float time = 0;
    float size[2] = {0, 0}, origin[2] = {0, 0};
    bool placeholders = false;
    kovra::CommandLine line(
        "usage: a3d_render FILE TIME OUT.png [--size W H] [--origin X Y] [--placeholder-textures]\n");
    line.positional("FILE", file)
        .positional("TIME", time)
        .positional("OUT.png", out)
        .pair("--size", size[0], size[1])
        .pair("--origin", origin[0], origin[1])
        .flag("--placeholder-textures", placeholders);
    // Bad arguments exit with 2, while failures to load, draw or write exit with 1.
    if (!line.parse(argc, argv))
        return 2;
    const bool sized = line.given("--size"), placed = line.given("--origin");

    Tulo::InitRasterizerTable();
    // Declared ahead of the animation and therefore destroyed after it.
    PlaceholderTextures placeholder_source;
    TextureSource& textures =
        placeholders ? static_cast<TextureSource&>(placeholder_source) : kovra::corvel::a3d::default_texture_source();
    std::shared_ptr<kovra::corvel::a3d::Animation> animation;
    try {
        animation = kovra::corvel::a3d::open_animation(file, textures);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a3d_render: %s\n", e.what());
        return 1;
    }
    const auto bounds = animation->dimensions(time);
    // Rounding outwards keeps partly covered edge pixels: bounds from -10.3 to 20.2 give a width
    // of 21 - (-11) = 32, and the origin at 11 puts the left edge at 0.7.
    if (!sized) {
        size[0] = std::ceil(bounds.right()) - std::floor(bounds.left());
        size[1] = std::ceil(bounds.bottom()) - std::floor(bounds.top());
    }
    if (!placed) {
        origin[0] = -std::floor(bounds.left());
        origin[1] = -std::floor(bounds.top());
    }
    // Written as a negated "in range" test because comparisons with NaN are false, so a NaN size
    // is refused as well. Sizes from --size pass through the same limits, which also keep the
    // casts to int in range.
    if (!(size[0] >= 1 && size[1] >= 1 && size[0] <= 8192 && size[1] <= 8192)) {
        std::fprintf(stderr, "a3d_render: nothing to draw at time %g (picture %g x %g)\n", time, size[0], size[1]);
        return 1;
    }
    Tulo::MemoryImage frame(nullptr);
    frame.SetSize(static_cast<int>(size[0]), static_cast<int>(size[1]));
    frame.ClearToTransparent();
    Tulo::Graphics g(&frame);
    animation->render(&g, origin[0], origin[1], time);
    if (!Tulo::SavePng(out, frame)) {
        std::fprintf(stderr, "a3d_render: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    return 0;
}
