// libFuzzer target over the a3d reader: the stream header, then the animation, read with the
// stream throwing or not (the first byte chooses); what was read is then played and drawn
// (chunks, bounds, duration, a pixel, named positions) with a small texture for every name.
// Damaged input must be refused or read in part, never crash, leak or allocate what it claims.
#include "corvel/a3d/animation.h"
#include "corvel/a3d/animation_file.h"
#include "corvel/a3d/texture_source.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"

#include "base/io/istream.h"
#include "base/fuzz/quiet_logs.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace {

class SmallTextures final : public kovra::corvel::a3d::TextureSource {
public:
    std::shared_ptr<Tulo::Image> get_image(const std::string&) override
    {
        auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
        image->SetSize(4, 4);
        for (int i = 0; i < 16; ++i)
            image->GetBits()[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x111111);
        image->MarkBitsChanged();
        return image;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Tulo::InitRasterizerTable();
    const bool throwing = data[0] & 1;
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data + 1), size - 1), std::ios_base::in);
    kovra::corvel::a3d::Animation animation;
    try {
        kovra::io::IStream in(&buffer);
        if (!throwing)
            in.set_exceptions(0);
        in.read_header();
        kovra::corvel::a3d::read_animation(in, animation);
    } catch (const std::exception&) {
        return 0;  // refused: what was made goes with the stream and the animation
    }
    SmallTextures textures;
    for (auto& object : animation.objects())
        object.material.load_textures(textures, "", animation.texture_cache());
    for (float t : {0.0f, 0.5f, 7.25f}) {
        (void)animation.dimensions(t);
        (void)animation.get_pixel({1, -1}, t);
        for (const auto& [name, node] : animation.named_transformations())
            (void)animation.node_position(name, t);
    }
    (void)animation.duration();
    return 0;
}
