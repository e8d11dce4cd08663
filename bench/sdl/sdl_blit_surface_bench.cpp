// The peer of BM_FrameSurfaceConvert (display_bench.cpp): SDL_BlitSurface converting the same
// 32-bit frame (x8r8g8b8) into a 16-bit 5-6-5 surface.

#include "bench/frame_pixels.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace {

// Both surfaces are made once and the source is filled with an opaque frame before timing starts,
// so each iteration is one unscaled blit of the whole surface and its format conversion. If either
// surface can't be made, the run is skipped and control still reaches the frees at the end.
void BM_FrameSdlBlitSurfaceConvert(benchmark::State& state)
{
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, bench::kFrameWidth, bench::kFrameHeight, 32,
                                                         SDL_PIXELFORMAT_RGB888);
    SDL_Surface* dest = SDL_CreateRGBSurfaceWithFormat(0, bench::kFrameWidth, bench::kFrameHeight, 16,
                                                       SDL_PIXELFORMAT_RGB565);
    if (!source || !dest) {
        state.SkipWithError("SDL surfaces unavailable");
    } else {
        const auto pixels = bench::FramePixels(bench::Frame::opaque);
        // Copied by rows because the frame is packed while a surface row takes source->pitch
        // bytes, which may include padding.
        for (int y = 0; y < bench::kFrameHeight; ++y)
            std::memcpy(static_cast<std::uint8_t*>(source->pixels) + y * source->pitch,
                        pixels.data() + static_cast<std::size_t>(y) * bench::kFrameWidth, bench::kFrameWidth * 4);
        for (auto _ : state) {
            benchmark::DoNotOptimize(SDL_BlitSurface(source, nullptr, dest, nullptr));
            benchmark::ClobberMemory();
        }
        // Counts the 4-byte source pixels, not the 2-byte ones written.
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kFramePixels * 4);
    }
    SDL_FreeSurface(dest);
    SDL_FreeSurface(source);
}
BENCHMARK(BM_FrameSdlBlitSurfaceConvert);

}  // namespace
