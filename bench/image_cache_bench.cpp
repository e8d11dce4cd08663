// The offline image work of the object caches, each beside a simpler job over the same pixels:
// - a 512 x 512 texture warped into a trapezoid with the area-exact rasteriser, beside the
//   software triangle path drawing the same divided quad with bilinear sampling. The exact one is
//   a box filter: every texel under a pixel's footprint counts (no aliasing where the trapezoid
//   shrinks the texture), borders get their exact coverage and shared edges add up without a seam.
// - the colour adjustment of a 1024 x 768 image, beside a plain copy of the same pixels (the
//   memory bandwidth of one pass).

#include "framework/image/draw_mode.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"
#include "gui/view/colour_adjustment.h"
#include "gui/view/quad_division.h"
#include "gui/view/warped_cache.h"
#include "logic/geometry/position_drawing_params.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using kovra::game::gui::obj_drawer::FrameRecord;
using kovra::game::gui::obj_drawer::Quad;
using kovra::game::gui::obj_drawer::QuadDivision;
using kovra::game::logic::PositionDrawingParams;

std::shared_ptr<Tulo::MemoryImage> test_texture(int width, int height)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(width, height);
    std::uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool dark = ((x / 16) + (y / 16)) % 2 != 0;
            const std::uint32_t r = (x * 255 / width) & 0xFF, g = (y * 255 / height) & 0xFF;
            bits[y * width + x] = dark ? 0xFF404040u : 0xFF000000u | r << 16 | g << 8 | 0x80u;
        }
    image->MarkBitsChanged();
    return image;
}

constexpr int kTexture = 512;

struct Trapezoid {
    std::shared_ptr<Tulo::MemoryImage> texture = test_texture(kTexture, kTexture);
    PositionDrawingParams params;
    FrameRecord frame{{0, 0}, {0, 0, kTexture, kTexture}};
    kovra::math::Point2<float> dimensions{float(kTexture), float(kTexture)};
    Quad quad_total;
    QuadDivision division;

    Trapezoid()
        : params(with_corners()),
          quad_total(kovra::game::gui::obj_drawer::make_quad_total(params, frame, dimensions)),
          division(quad_total, params)
    {
        division.divide_quads();
    }

    // Narrow at the top (the texture shrinks to half its width there), full width at the bottom.
    static PositionDrawingParams with_corners()
    {
        PositionDrawingParams p;
        p.corners = {{{128, 0}, {384, 0}, {512, 448}, {0, 448}}};
        return p;
    }
};

void BM_WarpTrapezoidAreaExact(benchmark::State& state)
{
    Trapezoid scene;
    for (auto _ : state) {
        auto cache = kovra::game::gui::obj_drawer::draw_quads_in_cache(
            "bench", scene.division.quads(), scene.quad_total, scene.params, scene.dimensions,
            {kTexture / 2.0f, kTexture / 2.0f}, *scene.texture);
        benchmark::DoNotOptimize(cache.image->GetBits());
    }
    state.counters["quads"] = static_cast<double>(scene.division.quads().size());
    state.SetItemsProcessed(state.iterations() * 512 * 448);
}
BENCHMARK(BM_WarpTrapezoidAreaExact)->Unit(benchmark::kMillisecond);

void BM_WarpTrapezoidBilinearPeer(benchmark::State& state)
{
    Tulo::InitRasterizerTable();
    Trapezoid scene;
    // The same quads as two triangles each, in the image's coordinates (the trapezoid starts at 0, 0).
    std::vector<Tulo::TriVertex> triangles;
    for (const auto& entry : scene.division.quads()) {
        const auto& quad = entry.second; // named, not bound: clang 14 lambdas cannot capture a binding
        const auto vertex = [&](int i) {
            const auto& v = quad.v[i];
            return Tulo::TriVertex{v.x, v.y, v.u, v.v, 0};
        };
        for (int i : {0, 1, 3, 2, 1, 3})
            triangles.push_back(vertex(i));
    }
    const int count = static_cast<int>(triangles.size() / 3);
    for (auto _ : state) {
        Tulo::MemoryImage image;
        image.SetSize(513, 449);
        image.DrawTrianglesTex(scene.texture.get(), triangles.data(), count, {0, 0, 513, 449}, Tulo::Color::White,
                               Tulo::DrawMode::normal, 0, 0, true);
        benchmark::DoNotOptimize(image.GetBits());
    }
    state.counters["quads"] = static_cast<double>(scene.division.quads().size());
    state.SetItemsProcessed(state.iterations() * 512 * 448);
}
BENCHMARK(BM_WarpTrapezoidBilinearPeer)->Unit(benchmark::kMillisecond);

constexpr int kAdjustWidth = 1024;
constexpr int kAdjustHeight = 768;

void BM_ColourAdjustment1024x768(benchmark::State& state)
{
    auto source = test_texture(kAdjustWidth, kAdjustHeight);
    auto destination = std::make_shared<Tulo::MemoryImage>(*source);
    PositionDrawingParams params;
    params.brightness = 0.1f;
    params.contrast = 0.2f;  // also takes the image's mean colour first
    params.saturation = -0.3f;
    params.hue = 0.5f;
    params.alpha = -0.2f;
    params.flip_horizontal = true;
    for (auto _ : state) {
        kovra::game::gui::create_image(destination, 0, 0, 0, 0, *source, params);
        benchmark::DoNotOptimize(destination->GetBits());
    }
    state.SetBytesProcessed(state.iterations() * kAdjustWidth * kAdjustHeight * 4);
}
BENCHMARK(BM_ColourAdjustment1024x768)->Unit(benchmark::kMillisecond);

void BM_ColourAdjustmentPlainCopyPeer(benchmark::State& state)
{
    auto source = test_texture(kAdjustWidth, kAdjustHeight);
    std::vector<std::uint32_t> destination(kAdjustWidth * kAdjustHeight);
    for (auto _ : state) {
        std::copy_n(source->GetBits(), destination.size(), destination.data());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kAdjustWidth * kAdjustHeight * 4);
}
BENCHMARK(BM_ColourAdjustmentPlainCopyPeer)->Unit(benchmark::kMillisecond);

}  // namespace
