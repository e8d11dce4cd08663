// The display's surface blits and its software 3D device, beside memcpy of the same bytes.

#include "bench/frame_pixels.h"
#include "platform/display_software_device.h"
#include "platform/display_surface.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each benchmark builds its surfaces, pixels and device before its timed loop, so that the loop
// holds just the copy, blit or draw. The copy and the blits report bytes and count four per pixel
// whatever the destination's format, which lets a blit's rate be read against the memcpy's. The
// quad benchmark reports pixels drawn instead, so its figure stands apart from theirs.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

void BM_MemcpyFrame640x480(benchmark::State& state)
{
    std::vector<std::uint8_t> from(kWidth * kHeight * 4, 1), to(kWidth * kHeight * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(to.size()));
}
BENCHMARK(BM_MemcpyFrame640x480);

void BM_SurfaceBlt(benchmark::State& state)
{
    // Argument 0 blits between equal formats; 1 makes the destination 5-6-5, so the pixels go from
    // four bytes to two.
    const bool convert = state.range(0) != 0;
    platform::Surface source(kWidth, kHeight, platform::PixelFormat::xrgb8888(), 0);
    source.fill(nullptr, 0x123456);
    platform::Surface dest(kWidth, kHeight, convert ? platform::PixelFormat::rgb565() : platform::PixelFormat::xrgb8888(), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(dest.blt(nullptr, &source, nullptr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_SurfaceBlt)->Arg(0)->Arg(1);

// A 32-bit frame converted into a 16-bit 5-6-5 surface, beside SDL_BlitSurface doing the same
// (sdl/sdl_blit_surface_bench.cpp).
void BM_FrameSurfaceConvert(benchmark::State& state)
{
    platform::Surface source(bench::kFrameWidth, bench::kFrameHeight, platform::PixelFormat::xrgb8888(), 0);
    const auto pixels = bench::FramePixels(bench::Frame::opaque);
    // One copy for the whole frame relies on the surface's rows lying end to end, 1024 * 4 = 4096
    // bytes apart; padding would shift the rows after the first.
    std::memcpy(source.bits(), pixels.data(), pixels.size() * 4);
    platform::Surface dest(bench::kFrameWidth, bench::kFrameHeight, platform::PixelFormat::rgb565(), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(dest.blt(nullptr, &source, nullptr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kFramePixels * 4);
}
BENCHMARK(BM_FrameSurfaceConvert);

void BM_SoftwareDeviceTexturedQuads(benchmark::State& state)
{
    platform::SoftwareDirect3DDevice device;
    auto target = std::make_shared<platform::Surface>(kWidth, kHeight, platform::PixelFormat::xrgb8888(), 0);
    device.set_render_target(target);
    auto texture = device.create_texture(256, 256, platform::texture_a8r8g8b8);
    texture->fill(nullptr, 0x80FF8040);
    device.set_texture(texture);
    // The corners lie half a pixel out because Direct3D's transformed vertices put pixel centres
    // at whole coordinates: -0.5 to 255.5 covers pixels 0 to 255, one texel to each. The strip's
    // order (top left, bottom left, top right, bottom right) gives two triangles sharing a
    // diagonal.
    const platform::TLVertex quad[] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                       {-0.5f, 255.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1},
                                       {255.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 1, 0},
                                       {255.5f, 255.5f, 0, 1, 0xFFFFFFFF, 0, 1, 1}};
    for (auto _ : state) {
        device.begin_scene();
        device.draw_primitive(platform::PrimitiveType::triangle_strip, quad, 4);
        device.end_scene();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 256 * 256);
}
BENCHMARK(BM_SoftwareDeviceTexturedQuads);

}  // namespace
