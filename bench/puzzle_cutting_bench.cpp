// The puzzle level's start: the demo's picture cut into pieces along its mask, and the whole
// create (the three pictures decoded from the build's data folder, the cut, the scatter),
// beside a plain pass over the same mask's pixels (the least any cut has to do). Goal: the
// level starts in well under 100 ms.

#include "mask_pass.h"

#include "minigames/puzzle/piece.h"
#include "minigames/puzzle/piece_cutter.h"
#include "minigames/puzzle/puzzle.h"
#include "minigames/puzzle/puzzle_settings.h"

#include "framework/image/memory_image.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::shared_ptr<Tulo::MemoryImage> demo_picture(const std::string& name)
{
    return kovra::bench::demo_picture("Gui/MiniGames/Puzzle/" + name);
}

struct DemoPuzzle {
    std::shared_ptr<Tulo::MemoryImage> picture = demo_picture("picture");
    std::shared_ptr<Tulo::MemoryImage> mask = demo_picture("mask");
    bool ready(benchmark::State& state) const
    {
        if (picture && mask)
            return true;
        state.SkipWithError("the demo's puzzle pictures are not in the build's data folder");
        return false;
    }
};

void BM_PuzzleCutDemo(benchmark::State& state)
{
    const DemoPuzzle demo;
    if (!demo.ready(state))
        return;
    kovra::puzzle::Puzzle owner;
    std::size_t pieces = 0;
    for (auto _ : state)
        pieces = kovra::puzzle::cut_pieces(owner, demo.picture, demo.mask, 120).size();
    state.counters["pieces"] = static_cast<double>(pieces);
    state.SetItemsProcessed(state.iterations() * demo.mask->GetWidth() * demo.mask->GetHeight());
}
BENCHMARK(BM_PuzzleCutDemo)->Unit(benchmark::kMillisecond);

// create as the level runs it, with the pictures decoded from their files each time.
void BM_PuzzleCreateDemo(benchmark::State& state)
{
    const DemoPuzzle demo;
    if (!demo.ready(state))
        return;
    kovra::minigames::GameMedia files;
    files.load_image = [](const std::string& path, bool) -> std::shared_ptr<Tulo::Image> { return demo_picture(path); };
    auto settings = std::make_shared<kovra::puzzle::PuzzleSettings>(
        "picture", "mask", "board", kovra::math::Point2<int>(1024, 768), kovra::math::Point2<int>(312, 234), nullptr,
        kovra::math::Point2<int>(6, 8), 120u, 20u, 1.5f, 6.0f);
    for (auto _ : state) {
        kovra::puzzle::Puzzle game(files);
        game.create(settings);
        benchmark::DoNotOptimize(game.pieces().size());
    }
}
BENCHMARK(BM_PuzzleCreateDemo)->Unit(benchmark::kMillisecond);

// The same pixels read once, each keyed as the cutter keys its colour.
void BM_PuzzleMaskPlainPass(benchmark::State& state)
{
    const DemoPuzzle demo;
    if (!demo.ready(state))
        return;
    kovra::bench::plain_mask_pass(state, *demo.mask);
}
BENCHMARK(BM_PuzzleMaskPlainPass)->Unit(benchmark::kMillisecond);

}  // namespace
