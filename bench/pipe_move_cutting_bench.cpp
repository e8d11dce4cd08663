// The pipe move level's start: the demo's pipe cut into elements along its cutting mask, and
// every element's connections found in the marking mask, beside a plain pass over the same
// mask's pixels (the least any cut has to do). Goal: the level starts in well under 100 ms.

#include "mask_pass.h"

#include "minigames/common/mask_splitter.h"
#include "minigames/pipe_move/connection_finder.h"
#include "minigames/pipe_move/pipe_board.h"

#include "framework/image/memory_image.h"

#include "base/xml/xml_attributes_reader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::shared_ptr<Tulo::MemoryImage> demo_picture(const char* name)
{
    return kovra::bench::demo_picture(std::string("Gui/MiniGames/PipeMove/") + name);
}

struct DemoPipe {
    std::shared_ptr<Tulo::MemoryImage> pipe = demo_picture("pipe");
    std::shared_ptr<Tulo::MemoryImage> cutting = demo_picture("cutting_mask");
    std::shared_ptr<Tulo::MemoryImage> marking = demo_picture("marking_mask");
    bool ready(benchmark::State& state) const
    {
        if (pipe && cutting && marking)
            return true;
        state.SkipWithError("the demo's pipe pictures are not in the build's data folder");
        return false;
    }
};

void BM_PipeMoveCutAndConnectDemo(benchmark::State& state)
{
    const DemoPipe demo;
    if (!demo.ready(state))
        return;
    // The cellar's own settings, as the game reads them from the shipped table.
    const kovra::corvel::XmlAttributesReader table(std::string(KOVRA_BUILD_DATA_DIR) + "/logic/levels/mini_games.xml");
    if (!table.exists("pipe_move_cellar/@graphics_dir")) {
        state.SkipWithError("the pipe move cellar's settings are not in the build's data folder");
        return;
    }
    auto settings = std::make_shared<kovra::pipe_move::PipeMoveSettings>(table, "pipe_move_cellar", nullptr);
    kovra::pipe_move::PipeBoard board(settings, nullptr);
    std::size_t pieces = 0;
    for (auto _ : state) {
        const kovra::minigames::MaskSplitter splitter(demo.pipe, demo.cutting, settings->element_shadow_alpha);
        for (const auto& piece : splitter.pieces()) {
            auto element = std::make_shared<kovra::pipe_move::PipeMoveElement>(board, piece.image, piece.shadow,
                                                                               piece.position, 1);
            const kovra::pipe_move::ConnectionFinder finder(*element, piece.position, demo.marking);
        }
        pieces = splitter.pieces().size();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.SetItemsProcessed(state.iterations() * demo.cutting->GetWidth() * demo.cutting->GetHeight());
}
BENCHMARK(BM_PipeMoveCutAndConnectDemo)->Unit(benchmark::kMillisecond);

// The same pixels read once, each keyed as the cutter keys its colour.
void BM_PipeMoveMaskPlainPass(benchmark::State& state)
{
    const DemoPipe demo;
    if (!demo.ready(state))
        return;
    kovra::bench::plain_mask_pass(state, *demo.cutting);
}
BENCHMARK(BM_PipeMoveMaskPlainPass)->Unit(benchmark::kMillisecond);

}  // namespace
