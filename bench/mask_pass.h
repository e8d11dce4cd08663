#pragma once
// What the cutting benchmarks share: a picture of the build's data folder, and the plain pass
// over a mask's pixels (each keyed as the cutters key its colour) that they are set beside.

#include "minigames/common/mask_splitter.h"

#include "framework/fonts/memory_font_host.h"
#include "framework/image/memory_image.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#ifndef KOVRA_BUILD_DATA_DIR
#define KOVRA_BUILD_DATA_DIR "data"
#endif

namespace kovra::bench {

// relative: below the data folder, without ".png"; null when it does not load.
inline std::shared_ptr<Tulo::MemoryImage> demo_picture(const std::string& relative)
{
    return std::shared_ptr<Tulo::MemoryImage>(
        Tulo::LoadMemoryImage(std::string(KOVRA_BUILD_DATA_DIR) + "/" + relative + ".png", nullptr));
}

inline void plain_mask_pass(benchmark::State& state, Tulo::MemoryImage& mask)
{
    const std::uint32_t* bits = mask.GetBits();
    const std::size_t count = static_cast<std::size_t>(mask.GetWidth()) * mask.GetHeight();
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < count; ++i)
            sum += kovra::minigames::mask_color_key(bits[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

}  // namespace kovra::bench
