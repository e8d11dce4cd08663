// The a3d animation's own cost: the demo's title background (as the build makes it) played
// and drawn at 1024 x 768 per frame, beside drawing the very same triangles of the same frames
// straight into the image's software triangle path. The ratio of the two is what playing
// (controllers, projection, morphs, depth order, batching) adds to the rasteriser's work.

#include "corvel/a3d/animation.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/a3d/texture_source.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768, kFrames = 60;
constexpr float kFrameTime = 1.0f / 60;

// A 256 x 256 picture per texture name, opaque with a soft alpha band, coloured after the name.
class BenchTextures final : public kovra::corvel::a3d::TextureSource {
public:
    std::shared_ptr<Tulo::Image> get_image(const std::string& path) override
    {
        const auto tint = static_cast<std::uint32_t>(std::hash<std::string>()(path)) & 0x00FFFFFFu;
        std::vector<std::uint32_t> pixels(256 * 256);
        for (int i = 0; i < 256 * 256; ++i) {
            const std::uint32_t alpha = (i / 256) < 32 ? static_cast<std::uint32_t>(i / 256) * 8 : 0xFFu;
            pixels[i] = alpha << 24 | (tint ^ static_cast<std::uint32_t>(i * 2654435761u & 0x1F1F1F));
        }
        auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
        image->AssignBits(pixels.data(), 256, 256, true);
        return image;
    }
};

std::shared_ptr<kovra::corvel::a3d::Animation> title_background(benchmark::State& state)
{
    Tulo::InitRasterizerTable();
    BenchTextures textures;
    auto animation = kovra::corvel::a3d::load_animation(KOVRA_A3D_TITLE_BACKGROUND, textures);
    if (!animation)
        state.SkipWithError("the title background was not built: " KOVRA_A3D_TITLE_BACKGROUND);
    return animation;
}

void BM_A3dTitleBackgroundPlayAndDraw(benchmark::State& state)
{
    const auto animation = title_background(state);
    if (!animation)
        return;
    Tulo::MemoryImage frame(nullptr);
    frame.SetSize(kWidth, kHeight);
    Tulo::Graphics g(&frame);
    int n = 0;
    for (auto _ : state) {
        animation->render(&g, 0, 0, static_cast<float>(n++ % kFrames) * kFrameTime);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_A3dTitleBackgroundPlayAndDraw)->Unit(benchmark::kMillisecond);

// The same frames' triangles, built beforehand, drawn with the same colours and modes.
void BM_A3dTitleBackgroundSameTrianglesStraight(benchmark::State& state)
{
    const auto animation = title_background(state);
    if (!animation)
        return;
    struct Draw {
        std::vector<Tulo::TriVertex> vertices;
        Tulo::Image* texture;
        Tulo::Color color;
        Tulo::DrawMode mode;
    };
    std::vector<std::vector<Draw>> frames(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        animation->get_render_chunks(static_cast<float>(f) * kFrameTime);
        for (const auto& [depth, chunk] : animation->render_chunks()) {
            Tulo::Image* texture = chunk.material->current_texture().get();
            if (!texture)
                continue;
            const int alpha = static_cast<int>(chunk.material->alpha() * 255.0f);
            frames[f].push_back({chunk.vertices, texture, Tulo::Color(255, 255, 255, alpha < 0 ? 0 : alpha > 255 ? 255 : alpha),
                                 static_cast<Tulo::DrawMode>(chunk.material->blend_mode())});
        }
    }
    Tulo::MemoryImage frame(nullptr);
    frame.SetSize(kWidth, kHeight);
    const Tulo::Rect clip{0, 0, kWidth, kHeight};
    int n = 0;
    for (auto _ : state) {
        for (const Draw& d : frames[n++ % kFrames])
            frame.DrawTrianglesTex(d.texture, d.vertices.data(), static_cast<int>(d.vertices.size() / 3), clip, d.color,
                                   d.mode, 0, 0, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_A3dTitleBackgroundSameTrianglesStraight)->Unit(benchmark::kMillisecond);

// Playing alone: controllers, projection and morphs for a new time, nothing drawn.
void BM_A3dTitleBackgroundPlayOnly(benchmark::State& state)
{
    const auto animation = title_background(state);
    if (!animation)
        return;
    int n = 0;
    for (auto _ : state) {
        animation->get_render_chunks(static_cast<float>(n++ % kFrames) * kFrameTime);
        benchmark::DoNotOptimize(animation->render_chunks().size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_A3dTitleBackgroundPlayOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
