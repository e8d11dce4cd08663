// Software drawing of memory images (fills and the blit loops) beside the floor that any of them
// has: a memcpy of the same number of destination bytes.

#include "bench/frame_pixels.h"
#include "framework/image/draw_mode.h"
#include "framework/image/memory_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kSize = 256;

// Opaque, transparent and translucent pixels in runs, as sprites have them.
std::vector<std::uint32_t> SpritePixels()
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int band = (x / 16 + y / 16) % 3;
            const std::uint32_t alpha = band == 0 ? 0xFF : band == 1 ? 0x00 : 0x80;
            pixels[static_cast<std::size_t>(y * kSize + x)] = alpha << 24 | static_cast<std::uint32_t>(x * 0x010203 + y);
        }
    return pixels;
}

struct Images {
    Tulo::MemoryImage source{nullptr};
    Tulo::MemoryImage dest{nullptr};
    Images()
    {
        const auto pixels = SpritePixels();
        source.AssignBits(pixels.data(), kSize, kSize, true);
        const std::vector<std::uint32_t> opaque(pixels.size(), 0xFF204060);
        dest.AssignBits(opaque.data(), kSize, kSize, true);
    }
};

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize * kSize * 4);
}

void BM_MemcpyFloor(benchmark::State& state)
{
    const std::vector<std::uint32_t> from(static_cast<std::size_t>(kSize) * kSize, 1);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(BM_MemcpyFloor);

void BM_FillRect(benchmark::State& state)
{
    Images images;
    const Tulo::Color color(10, 200, 30, static_cast<int>(state.range(0)));
    for (auto _ : state)
        images.dest.FillRect({0, 0, kSize, kSize}, color, Tulo::DrawMode::normal);
    SetBytes(state);
}
BENCHMARK(BM_FillRect)->Arg(255)->Arg(128);

// Normal mode onto an opaque destination (the run-length loop), onto a translucent one (alpha-over),
// tinted (modulated), and additive.
void BM_Blit(benchmark::State& state)
{
    Images images;
    const int loop = static_cast<int>(state.range(0));
    if (loop == 1)
        images.dest.ForceAlphaFlags(false, true);
    const Tulo::Color color = loop == 2 ? Tulo::Color(200, 100, 50, 200) : Tulo::Color::White;
    const Tulo::DrawMode mode = loop == 3 ? Tulo::DrawMode::additive : Tulo::DrawMode::normal;
    for (auto _ : state)
        images.dest.Blit(&images.source, 0, 0, {0, 0, kSize, kSize}, color, mode);
    SetBytes(state);
}
BENCHMARK(BM_Blit)->ArgName("runs/over/tinted/additive")->DenseRange(0, 3);

void BM_StretchSmooth(benchmark::State& state)
{
    Images images;
    const int sourceSize = static_cast<int>(state.range(0));
    for (auto _ : state)
        images.dest.BlitStretched(&images.source, {0, 0, kSize, kSize}, {0, 0, sourceSize, sourceSize},
                                  {0, 0, kSize, kSize}, Tulo::Color::White, Tulo::DrawMode::normal, false);
    SetBytes(state);
}
BENCHMARK(BM_StretchSmooth)->Arg(100)->Arg(256);

void BM_StretchQuick(benchmark::State& state)
{
    Images images;
    for (auto _ : state)
        images.dest.BlitStretched(&images.source, {0, 0, kSize, kSize}, {0, 0, 100, 100}, {0, 0, kSize, kSize},
                                  Tulo::Color::White, Tulo::DrawMode::normal, true);
    SetBytes(state);
}
BENCHMARK(BM_StretchQuick);

void BM_BlitRotated(benchmark::State& state)
{
    Images images;
    for (auto _ : state)
        images.dest.BlitRotated(&images.source, 0, 0, {0, 0, kSize, kSize}, {0, 0, kSize, kSize},
                                Tulo::Color::White, Tulo::DrawMode::normal, 0.4, kSize / 2.0f, kSize / 2.0f);
    SetBytes(state);
}
BENCHMARK(BM_BlitRotated);

// Whole frames, the cases pixman_blit_bench.cpp measures on the same pixels premultiplied: a sprite
// onto an opaque frame (the run-length loop), a sprite over a translucent frame (alpha-over), a
// sprite added (additive, weighted by its alpha) and an opaque frame copied (runs of alpha 255).
enum FrameCase { runs, over, additive, opaque_source };

void BM_FrameBlit(benchmark::State& state)
{
    const auto which = static_cast<FrameCase>(state.range(0));
    const auto source_pixels = bench::FramePixels(which == opaque_source ? bench::Frame::opaque : bench::Frame::sprite);
    const auto dest_pixels = bench::FramePixels(which == over ? bench::Frame::translucent : bench::Frame::opaque);
    Tulo::MemoryImage source{nullptr};
    Tulo::MemoryImage dest{nullptr};
    source.AssignBits(source_pixels.data(), bench::kFrameWidth, bench::kFrameHeight, true);
    dest.AssignBits(dest_pixels.data(), bench::kFrameWidth, bench::kFrameHeight, true);
    const Tulo::Rect all{0, 0, bench::kFrameWidth, bench::kFrameHeight};
    source.GetRLAlpha();  // built once, as for any sprite drawn more than once
    for (auto _ : state)
        dest.Blit(&source, 0, 0, all, Tulo::Color::White, which == additive ? Tulo::DrawMode::additive : Tulo::DrawMode::normal);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kFramePixels * 4);
}
BENCHMARK(BM_FrameBlit)->ArgName("runs/over/additive/opaque_source")->DenseRange(0, 3);

// The level's light with the rain's darkening laid over it, as the lighting lays it every frame
// the darkening changes: the kept rest of the light read, the opaque inverse of the darkening
// weighed by the darkening's strength (a translucent white) added, the sum written.
void BM_FrameDarkeningLaid(benchmark::State& state)
{
    const auto rest_pixels = bench::FramePixels(bench::Frame::opaque);
    auto inverse_pixels = bench::FramePixels(bench::Frame::opaque);
    std::reverse(inverse_pixels.begin(), inverse_pixels.end());
    Tulo::MemoryImage rest{nullptr}, inverse{nullptr}, light{nullptr};
    rest.AssignBits(rest_pixels.data(), bench::kFrameWidth, bench::kFrameHeight, true);
    inverse.AssignBits(inverse_pixels.data(), bench::kFrameWidth, bench::kFrameHeight, true);
    light.SetSize(bench::kFrameWidth, bench::kFrameHeight);
    const Tulo::Rect all{0, 0, bench::kFrameWidth, bench::kFrameHeight};
    for (auto _ : state) {
        light.AddOver(rest, &inverse, all, Tulo::Color(255, 255, 255, 160));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kFramePixels * 4);
}
BENCHMARK(BM_FrameDarkeningLaid);

void BM_FrameMemcpy(benchmark::State& state)
{
    const auto from = bench::FramePixels(bench::Frame::opaque);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kFramePixels * 4);
}
BENCHMARK(BM_FrameMemcpy);

}  // namespace
