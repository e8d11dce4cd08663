// Tracing the outlines of a sprite's visible areas (each pixel visited a bounded number of times)
// beside the floor any pass over the pixels has: a memcpy of the same bytes.

#include "core/skin/skin_attributes.h"
#include "framework/image/memory_image.h"
#include "gui/tutor/image_outlines.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kOutlineSize = 512;

// The skin's visibility threshold, as the game's common skin gives it.
struct OutlineThresholdSkin final : kovra::game::core::SkinAttributes {
    bool attribute_exist(const std::string&, const std::string& attribute) const override
    {
        return attribute == "visible_pixel_alpha";
    }
    std::string string_value(const std::string&, const std::string&) const override { return "100"; }
    int int_value(const std::string&, const std::string&) const override { return 100; }
    float float_value(const std::string&, const std::string&, float) const override { return 100.0f; }
    bool bool_value(const std::string&, const std::string&) const override { return false; }
    std::u16string text(const std::string&) const override { return {}; }
};

// Sixteen soft-edged discs with holes, as object sprites have areas and gaps.
std::vector<std::uint32_t> OutlineSpritePixels()
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kOutlineSize) * kOutlineSize, 0);
    for (int y = 0; y < kOutlineSize; ++y)
        for (int x = 0; x < kOutlineSize; ++x) {
            const int dx = x % 128 - 64, dy = y % 128 - 64;
            const int r2 = dx * dx + dy * dy;
            const std::uint32_t alpha = r2 < 200 ? 0 : r2 < 3000 ? 255 : r2 < 3600 ? 120 : 0;
            pixels[static_cast<std::size_t>(y) * kOutlineSize + x] = alpha << 24 | 0x336699u;
        }
    return pixels;
}

void BM_ImageOutlinesBuild(benchmark::State& state)
{
    OutlineThresholdSkin skin;
    kovra::game::core::set_common_skin_attributes(&skin);
    const auto pixels = OutlineSpritePixels();
    Tulo::MemoryImage image(nullptr);
    image.AssignBits(pixels.data(), kOutlineSize, kOutlineSize, true);
    kovra::game::gui::ImageOutlines outlines;
    for (auto _ : state) {
        outlines.build(image, 0.0f, {{0, 0}, 0, 0, kOutlineSize, kOutlineSize});
        benchmark::DoNotOptimize(outlines.outlines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kOutlineSize * kOutlineSize * 4);
    kovra::game::core::set_common_skin_attributes(nullptr);
}
BENCHMARK(BM_ImageOutlinesBuild);

void BM_ImageOutlinesMemcpyFloor(benchmark::State& state)
{
    const auto from = OutlineSpritePixels();
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kOutlineSize * kOutlineSize * 4);
}
BENCHMARK(BM_ImageOutlinesMemcpyFloor);

}  // namespace
