// One frame of rubbing the blot foul away (the brush erases along 100 pixels of mouse movement and
// the blot counts the visible pixels near it twice) beside the floor of any pass over the band it
// touches: a memset of the same rows of the blot picture.

#include "framework/image/memory_image.h"
#include "gui/fouls/foul_blot.h"
#include "gui/testing/table_skin.h"
#include "gui/view/obj_visuals_cache.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace gui = kovra::game::gui;

constexpr int kBlotWidth = 1024;
constexpr int kBlotHeight = 616;
constexpr int kBrushSize = 56;

// A play area the size of the demo's, covered by one opaque picture as large as itself.
class BenchBlotDesktop final : public gui::FoulBlotHost {
public:
    BenchBlotDesktop()
    {
        auto picture = std::make_shared<Tulo::MemoryImage>(nullptr);
        picture->SetSize(kBlotWidth, kBlotHeight);
        std::vector<std::uint32_t> ink(static_cast<std::size_t>(kBlotWidth) * kBlotHeight, 0xFF14122Au);
        std::memcpy(picture->GetBits(), ink.data(), ink.size() * 4);
        picture->MarkBitsChanged();
        visuals.images()[std::string(gui::FoulBlot::pictures_path) + "0"] = picture;
    }
    kovra::math::Rect2<int> play_area() const override { return {0, 0, kBlotWidth, kBlotHeight}; }
    kovra::math::Point2<int> mouse_position() const override { return mouse; }
    gui::ObjVisualsCache& obj_visuals_cache() override { return visuals; }
    kovra::game::CursorManager* cursor_manager() override { return nullptr; }
    bool play_input_enabled() const override { return input; }
    void set_play_input_enabled(bool enabled) override { input = enabled; }

    kovra::math::Point2<int> mouse{0, 300};
    gui::ObjVisualsCache visuals;
    bool input = true;
};

void BM_BlotEraseFrame(benchmark::State& state)
{
    const gui::testing::TableSkin skin({{"menu/game/fouls/FoulBlot/BrushParams/@size", "56"},
                                        {"menu/game/fouls/FoulBlot/blot_scale/@start_value", "1"}});
    BenchBlotDesktop desk;
    gui::FoulBlot blot;
    blot.init(gui::FoulBlot::foul_type_blot, &desk, gui::FoulBlot::desktop_skin_path);
    blot.start();
    int step = 0;
    for (auto _ : state) {
        // Back and forth across the middle: the brush keeps erasing pixels still visible nearby.
        desk.mouse = {100 + (step % 8) * 100, 300 + (step / 8 % 4) * 10};
        blot.update(0.01f);
        ++step;
        if (!blot.is_erasing()) {
            state.PauseTiming();
            blot.start();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t{100 + kBrushSize} * kBrushSize * 4);
}
BENCHMARK(BM_BlotEraseFrame);

void BM_MemsetBlotBand(benchmark::State& state)
{
    std::vector<std::uint32_t> band(static_cast<std::size_t>(100 + kBrushSize) * kBrushSize);
    std::uint8_t value = 0;
    for (auto _ : state) {
        std::memset(band.data(), value++, band.size() * 4);
        benchmark::DoNotOptimize(band.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(band.size()) * 4);
}
BENCHMARK(BM_MemsetBlotBand);

}  // namespace
