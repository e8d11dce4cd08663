// The peer of BM_WindowLevelInPlay: SDL2 alone presenting a whole 1024 x 768 frame 60 times a
// second in a window on a virtual X server of its own (a streaming texture updated whole, copied
// and presented each frame), through SDL2's software renderer or the renderer it picks by default;
// the time of an iteration is the process's processor time over one second.

#ifdef KOVRA_BENCH_VIRTUAL_DISPLAY

#include "platform/testing/virtual_display.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include <time.h>

namespace {

double process_seconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_SdlWindowAt60Fps(benchmark::State& state)
{
    constexpr int kWidth = 1024, kHeight = 768;
    platform::testing::VirtualDisplay server(platform::testing::VirtualDisplay::Options{.window_manager = true});
    if (!server.started()) {
        state.SkipWithError(("no virtual X server: " + server.failure()).c_str());
        return;
    }
    ::setenv("DISPLAY", server.name().c_str(), 1);
    if (state.range(0) == 0) {
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    } else {
        ::unsetenv("SDL_RENDER_DRIVER");
        ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight) : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
        using Clock = std::chrono::steady_clock;
        constexpr auto kFrame = std::chrono::microseconds(16667);
        std::uint32_t shade = 0;
        for (auto _ : state) {
            const double cpu_start = process_seconds();
            const auto start = Clock::now();
            auto next = start + kFrame;
            while (Clock::now() - start < std::chrono::seconds(1)) {
                for (SDL_Event event; SDL_PollEvent(&event);) {
                }
                // A frame that differs from the last, as one drawn anew does.
                frame[(shade * 4099u) % frame.size()] = 0xFF000000u | ++shade;
                SDL_UpdateTexture(texture, nullptr, frame.data(), kWidth * 4);
                SDL_RenderCopy(renderer, texture, nullptr, nullptr);
                SDL_RenderPresent(renderer);
                std::this_thread::sleep_until(next);
                next += kFrame;
                if (next < Clock::now())
                    next = Clock::now() + kFrame;
            }
            state.SetIterationTime(process_seconds() - cpu_start);
        }
    }
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.SetLabel(state.range(0) == 0 ? "SDL2 alone, whole frames at 60 fps, software renderer"
                                       : "SDL2 alone, whole frames at 60 fps, default renderer");
}
BENCHMARK(BM_SdlWindowAt60Fps)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#endif
