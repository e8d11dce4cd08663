// One frame of the demo level at 1024 x 768 (every object on screen, drawn by its renderer through
// its object drawer, then the level lighting), through the display's 3D device and through the
// software roads, beside a memcpy of the frame: the cost of a frame in frame copies.

#include "bench/frame_pixels.h"
#include "base/config/config_store.h"
#include "framework/image/graphics.h"
#include "framework/surface/dd_image.h"
#include "gui/tools/headless_screen.h"
#include "gui/tools/level_scene.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

using kovra::game::gui::demo::HeadlessScreen;
using kovra::game::gui::demo::LevelScene;

void BM_LevelFrameMemcpy(benchmark::State& state)
{
    std::vector<std::uint32_t> from(bench::kFramePixels, 1), to(bench::kFramePixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_LevelFrameMemcpy);

// range(0): 1 the software roads, 0 the 3D device; range(1): 1 with the level lighting.
void BM_LevelFrame(benchmark::State& state)
{
    const bool software = state.range(0) != 0;
    const bool lit = state.range(1) != 0;
    std::unique_ptr<HeadlessScreen> screen;
    std::unique_ptr<LevelScene> scene;
    try {
        (void)kovra::corvel::application_config().load_values();
        screen = std::make_unique<HeadlessScreen>(software);
        auto options = kovra::game::gui::demo::default_level_scene_options();
        options.acceleration_3d = !software;
        options.lighting = lit;
        scene = std::make_unique<LevelScene>(options, screen->display());
        scene->build_caches();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Tulo::Graphics g(&screen->frame());
    kovra::game::gui::demo::draw_level_frame(*scene, g);  // the first draw settles every cache
    for (auto _ : state) {
        scene->update(1.0f / 60.0f);
        kovra::game::gui::demo::draw_level_frame(*scene, g);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(software ? "software" : "3D device") + (lit ? ", lit" : ", unlit"));
}
BENCHMARK(BM_LevelFrame)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
