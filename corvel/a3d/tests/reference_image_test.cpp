// Frames of a small scene (a background with a moving texture, a turning card fading in and
// out, a translucent morphing shape, a flip book) drawn headless at three times and compared
// with the reference pictures beside this test. Regenerate them on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/corvel/corvel_tests --gtest_filter='A3dReference*'

#include "corvel/a3d/animation.h"
#include "corvel/a3d/animation_file.h"
#include "corvel/a3d/tests/a3d_test_support.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/raster/rasterizer_table.h"
#include "framework/testing/png_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using kovra::corvel::a3d::Animation;
using kovra::corvel::a3d::testing::MemoryTextures;

namespace {

// The floor spans 64 by 48 units, the same as the frame in pixels, with y going negative down the
// picture. Moving it without changing kWidth and kHeight would leave black at the edges.
const char* const kScene = R"(
object floor
  texture checker.png
  quad 0 0 64 -48 10
  texture_scale_u 0.5
  texture_offset_u_keys 0 -0.2 2 0.2
  texture_loop ping_pong
object card
  texture gradient.png
  quad -10 10 10 -10 0
  position 32 -24 0
  rotation_z_keys 0 -20 1 20 2 -20
  alpha_keys loop 0 1 2 0.6
object blob
  texture glow.png
  morph_quad 0 0 8 -8 -5
  morph_quad -6 6 14 -14 -5 0xFF4080FF
  morph_keys 0 0 1 1
  morph_time ping_pong 0 0 1 1
  position 44 -10 0
  alpha 0.75
object flag
  textures f0 f1 f2
  texture_sequence loop 2 3
  quad 4 -36 16 -44 -8
)";

constexpr int kWidth = 64, kHeight = 48;

// The names are those in the scene text without their extension, because that is how materials ask
// for them.
MemoryTextures scene_textures()
{
    MemoryTextures textures;
    // Row plus column decides the colour: pixel 1 (row 0, column 1) is odd and dark, pixel 5 (row
    // 1, column 1) is even and light.
    std::vector<std::uint32_t> checker(16);
    for (int i = 0; i < 16; ++i)
        checker[i] = ((i / 4 + i % 4) % 2) ? 0xFF30406Au : 0xFFD8D0B0u;
    textures.add("checker", checker, 4, 4);
    std::vector<std::uint32_t> gradient(16);
    // Red grows with the column and green with the row, so a flipped or turned card shows up.
    // Pixel 7 (row 1, column 3) becomes 0xFFF05040.
    for (int i = 0; i < 16; ++i)
        gradient[i] = 0xFF000000u | static_cast<std::uint32_t>((i % 4) * 0x50) << 16 | static_cast<std::uint32_t>((i / 4) * 0x50) << 8 | 0x40u;
    textures.add("gradient", gradient, 4, 4);
    textures.add_solid("glow", 0xFF603010);
    textures.add_solid("f0", 0xFFE03020);
    textures.add_solid("f1", 0xFF20E030);
    textures.add_solid("f2", 0xFF3020E0);
    return textures;
}

std::vector<std::uint32_t> draw(Animation& animation, float t)
{
    Tulo::MemoryImage frame(nullptr);
    frame.SetSize(kWidth, kHeight);
    frame.ClearToTransparent();
    // Opaque black underneath gives the translucent objects a fixed colour to blend with. The
    // pixels are written directly, so the image is told of the change before drawing starts.
    std::fill_n(frame.GetBits(), kWidth * kHeight, 0xFF000000u);
    frame.MarkBitsChanged();
    Tulo::Graphics g(&frame);
    animation.render(&g, 0, 0, t);
    const std::uint32_t* bits = frame.GetBits();
    // The pixels are copied out here because the frame, which owns them, ends with this function.
    return {bits, bits + kWidth * kHeight};
}

}  // namespace

TEST(A3dReference, FramesMatchTheReferencePictures)
{
    Tulo::InitRasterizerTable();
    // Drawn from the file the maker writes, as the game would load it.
    const auto made = kovra::corvel::a3d::testing::describe(kScene);
    // Declared outside the block, as it has to outlive the reader.
    Animation animation;
    {
        kovra::corvel::a3d::testing::QuietReader reader(kovra::corvel::a3d::animation_file_bytes(*made), true);
        kovra::corvel::a3d::read_animation(reader.in, animation);
        ASSERT_TRUE(reader.in);
    }
    MemoryTextures textures = scene_textures();
    // Reading the file brings only texture names; the images come from here. The empty folder
    // leaves the names bare, so they match those in scene_textures.
    for (auto& object : animation.objects())
        object.material.load_textures(textures, "", animation.texture_cache());

    // Only the variable's presence counts: even a value of 0 turns updating on.
    const bool update = std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES") != nullptr;
    const std::string folder = std::string(KOVRA_CORVEL_SOURCE_DIR) + "/a3d/tests/reference/";
    // The first entry spells out std::pair so that the plain braces after it take the same type.
    for (const auto& [t, name] : {std::pair{0.0f, "scene_0.png"}, {0.75f, "scene_0_75.png"}, {1.5f, "scene_1_5.png"}}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint32_t> pixels = draw(animation, t);
        // Saved to the current folder before the comparison, so the picture is there to look at
        // when the comparison fails.
        ASSERT_TRUE(Tulo::SavePng(std::string("a3d_") + name, pixels.data(), kWidth, kHeight));  // for a look
        // An updating run overwrites the references and compares nothing.
        if (update) {
            ASSERT_TRUE(Tulo::SavePng(folder + name, pixels.data(), kWidth, kHeight));
            continue;
        }
        const Tulo::testing::PngPicture reference = Tulo::testing::ReadPng(folder + name);
        // The size is checked first because the comparison below gets only the pixels, without
        // width or height.
        ASSERT_EQ(reference.width, kWidth) << folder + name;
        ASSERT_EQ(reference.height, kHeight);
        const auto difference = Tulo::testing::ComparePictures(pixels, reference.pixels, 6);
        // 64 * 48 / 100 is 30 in whole numbers, so up to 30 pixels may exceed the tolerance of 6.
        EXPECT_LE(difference.pixels_over, kWidth * kHeight / 100) << "largest difference " << difference.largest;
    }
}
