// One minute of the demo's module music (the credits' tune, going round) rendered through our
// module decoder, in the pieces the mixer pulls, beside libopenmpt's own plain render loop of the
// same file with the same settings (the decoder's overhead).

#include "framework/sound/module_decoder.h"

#include <benchmark/benchmark.h>

#include <libopenmpt/libopenmpt.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Both rows render at this rate and the minute's frame count follows from it, so a change here
// still leaves one minute of sound to render.
constexpr std::int32_t kModuleRate = 44100;
constexpr std::size_t kMinuteFrames = 60 * kModuleRate;
constexpr std::size_t kPieceFrames = 2048;  // what the mixer pulls at a time

// Read from disk on the first call and kept for the life of the process. A file that can't be
// opened gives an empty string here, with no error, so it is left to each row to check its own
// open.
const std::string& CreditsTune()
{
    static const std::string bytes = [] {
        std::ifstream in(std::string(KOVRA_MODULE_DATA_DIR) + "/music/credits.mod", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void ModuleMinuteDecoder(benchmark::State& state)
{
    const std::string& tune = CreditsTune();
    // Two samples to a frame, as left and right are interleaved.
    std::vector<std::int16_t> out(2 * kPieceFrames);
    for (auto _ : state) {
        // Opened anew in each iteration, so loading the module is part of the time and each minute
        // starts from the tune's beginning. The libopenmpt row does the same.
        auto decoder = Tulo::OpenModuleDecoder(reinterpret_cast<const std::uint8_t*>(tune.data()), tune.size(), kModuleRate, nullptr);
        if (!decoder) {
            state.SkipWithError("the demo's module music is not built");
            return;
        }
        // The loop below ends only once enough frames have come, so the tune must not run out
        // before the minute does.
        decoder->SetRepeat(true);
        // Whole pieces only: 60 * 44100 = 2646000 frames take 1292 full reads of 2048, which is 16
        // frames over.
        for (std::size_t done = 0; done < kMinuteFrames;)
            done += decoder->Read(out.data(), kPieceFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // An item is one frame, so items per second divided by 44100 tells how many times faster than
    // playback the rendering runs.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMinuteFrames));
}
BENCHMARK(ModuleMinuteDecoder)->Unit(benchmark::kMillisecond);

void ModuleMinuteLibOpenMpt(benchmark::State& state)
{
    const std::string& tune = CreditsTune();
    std::vector<std::int16_t> out(2 * kPieceFrames);
    for (auto _ : state) {
        openmpt_module* module = openmpt_module_create_from_memory2(tune.data(), tune.size(), openmpt_log_func_silent,
                                                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!module) {
            state.SkipWithError("the demo's module music is not built");
            return;
        }
        (void)openmpt_module_set_repeat_count(module, -1);
        (void)openmpt_module_ctl_set_integer(module, "dither", 0);
        // The return value counts frames, not samples, so it adds up against kMinuteFrames as in
        // the decoder's row.
        for (std::size_t done = 0; done < kMinuteFrames;)
            done += openmpt_module_read_interleaved_stereo(module, kModuleRate, kPieceFrames, out.data());
        benchmark::DoNotOptimize(out.data());
        // A plain C handle that nothing else frees; each iteration creates its own.
        openmpt_module_destroy(module);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMinuteFrames));
}
BENCHMARK(ModuleMinuteLibOpenMpt)->Unit(benchmark::kMillisecond);

}  // namespace
