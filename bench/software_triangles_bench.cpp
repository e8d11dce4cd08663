// Fill rate of the software triangle path: a 256 x 256 textured quad (two triangles through the
// front end) per iteration, in the variants the game uses most, beside memcpy of the same pixels
// as the bandwidth limit.

#include "framework/image/draw_mode.h"
#include "framework/raster/rasterize_triangle_strip.h"
#include "framework/raster/rasterizer_table.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// DrawQuad sets up a Scene and views of its two buffers, then times one strip call per iteration.
// The textured benchmarks differ only in the target format, translucency, filtering and colour
// they pass to it. The memcpy benchmark uses the same Scene without the rasterizer, so its rates
// compare directly.
constexpr int kSize = 256;

struct Scene {
    std::vector<std::uint32_t> texels = std::vector<std::uint32_t>(kSize * kSize);
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize, 0xFF203040u);
    Scene()
    {
        // One texel in three has alpha 0x80 and the rest 0xFF, so a blended draw meets both partly
        // and fully opaque texels. The SDL peer fills its image by the same formula; change both
        // together.
        for (int i = 0; i < kSize * kSize; ++i)
            texels[i] = (static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu) | ((i % 3 ? 0xFFu : 0x80u) << 24);
    }
};

void DrawQuad(benchmark::State& state, int format, bool translucent, bool filtered, Tulo::Color color)
{
    // Done ahead of the first draw and outside the timed loop.
    Tulo::InitRasterizerTable();
    Scene scene;
    const Tulo::TextureView texture{scene.texels.data(), kSize, kSize, translucent, false};
    // The row stride is 1024 bytes for every format, so a 16-bit target uses just the first 512
    // bytes of each row.
    const Tulo::PixelBufferView dest{reinterpret_cast<std::uint8_t*>(scene.pixels.data()), kSize * 4, kSize, kSize,
                                     format};
    const float s = static_cast<float>(kSize);
    // Position, then texture coordinates. In strip order the triangles are 0-1-2 and 1-2-3,
    // sharing the diagonal from top right to bottom left.
    const Tulo::TriVertex strip[4] = {{0, 0, 0, 0}, {s, 0, 1, 0}, {0, s, 0, 1}, {s, s, 1, 1}};
    const Tulo::Rect clip{0, 0, kSize + 1, kSize + 1};
    for (auto _ : state) {
        // The pixels are not reset between iterations, so a blended draw lands on the result of
        // the one before.
        Tulo::RasterizeTriangleStrip(strip, 4, &texture, &color, Tulo::DrawMode::normal, &clip, dest, filtered, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    // Counted at 4 bytes a pixel even for the 565 target: 262,144 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * kSize * kSize * 4);
}

void BM_TexturedQuadOpaque(benchmark::State& state)
{
    DrawQuad(state, Tulo::kRasterFormatArgb8888, false, false, Tulo::Color::White);
}
BENCHMARK(BM_TexturedQuadOpaque);

void BM_TexturedQuadBlended8888(benchmark::State& state)
{
    DrawQuad(state, Tulo::kRasterFormatArgb8888, true, false, Tulo::Color::White);
}
BENCHMARK(BM_TexturedQuadBlended8888);

void BM_TexturedQuadBlended888(benchmark::State& state)
{
    DrawQuad(state, Tulo::kRasterFormatRgb888, true, false, Tulo::Color::White);
}
BENCHMARK(BM_TexturedQuadBlended888);

void BM_TexturedQuadFilteredTinted888(benchmark::State& state)
{
    DrawQuad(state, Tulo::kRasterFormatRgb888, true, true, Tulo::Color(255, 200, 150, 220));
}
BENCHMARK(BM_TexturedQuadFilteredTinted888);

void BM_TexturedQuadBlended565(benchmark::State& state)
{
    DrawQuad(state, Tulo::kRasterFormatRgb565, true, false, Tulo::Color::White);
}
BENCHMARK(BM_TexturedQuadBlended565);

// The floor: copying the same pixels without any per-pixel work.
void BM_MemcpySamePixels(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        std::memcpy(scene.pixels.data(), scene.texels.data(), scene.texels.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    state.SetBytesProcessed(state.iterations() * kSize * kSize * 4);
}
BENCHMARK(BM_MemcpySamePixels);

}  // namespace
