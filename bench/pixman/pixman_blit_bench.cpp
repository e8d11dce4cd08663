// The peer of BM_FrameBlit (memory_image_bench.cpp): pixman compositing the same frames,
// premultiplied as it takes them. OVER onto an opaque frame, OVER onto a translucent frame, ADD,
// and SRC of an opaque frame.

#include "bench/frame_pixels.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

namespace {

enum FrameCase { runs, over, additive, opaque_source };

pixman_image_t* Wrap(const bench::LineAlignedPixels& pixels)
{
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, bench::kFrameWidth, bench::kFrameHeight, pixels.get(),
                                    bench::kFrameWidth * 4);
}

void BM_FramePixman(benchmark::State& state)
{
    const auto which = static_cast<FrameCase>(state.range(0));
    // Placed on cache lines as the memory images' pixels are.
    const auto source_pixels = bench::LineAligned(
        bench::Premultiplied(bench::FramePixels(which == opaque_source ? bench::Frame::opaque : bench::Frame::sprite)));
    const auto dest_pixels = bench::LineAligned(
        bench::Premultiplied(bench::FramePixels(which == over ? bench::Frame::translucent : bench::Frame::opaque)));
    pixman_image_t* source = Wrap(source_pixels);
    pixman_image_t* dest = Wrap(dest_pixels);
    const pixman_op_t op = which == additive ? PIXMAN_OP_ADD : which == opaque_source ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    for (auto _ : state) {
        pixman_image_composite32(op, source, nullptr, dest, 0, 0, 0, 0, 0, 0, bench::kFrameWidth, bench::kFrameHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(source);
    pixman_image_unref(dest);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kFramePixels * 4);
}
BENCHMARK(BM_FramePixman)->ArgName("runs/over/additive/opaque_source")->DenseRange(0, 3);

// The peer of BM_FrameDarkeningLaid: pixman adding an opaque frame weighed by a solid alpha (the
// darkening's strength) onto another, in place: the same weighing and saturating sum, one source
// fewer to read.
void BM_FramePixmanAddMasked(benchmark::State& state)
{
    const auto source_pixels = bench::LineAligned(bench::FramePixels(bench::Frame::opaque));
    const auto dest_pixels = bench::LineAligned(bench::FramePixels(bench::Frame::opaque));
    pixman_image_t* source = Wrap(source_pixels);
    pixman_image_t* dest = Wrap(dest_pixels);
    const pixman_color_t strength{0, 0, 0, 160 * 257};
    pixman_image_t* mask = pixman_image_create_solid_fill(&strength);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_ADD, source, mask, dest, 0, 0, 0, 0, 0, 0, bench::kFrameWidth, bench::kFrameHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(mask);
    pixman_image_unref(source);
    pixman_image_unref(dest);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kFramePixels * 4);
}
BENCHMARK(BM_FramePixmanAddMasked);

}  // namespace

namespace {

// The peer of BM_FrameSurfaceConvert (display_bench.cpp): an opaque 32-bit frame converted to
// 16-bit 5-6-5 by pixman.
void BM_FramePixmanConvert565(benchmark::State& state)
{
    auto source_pixels = bench::FramePixels(bench::Frame::opaque);
    std::vector<std::uint16_t> dest_pixels(bench::kFramePixels);
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, bench::kFrameWidth, bench::kFrameHeight,
                                                      source_pixels.data(), bench::kFrameWidth * 4);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_r5g6b5, bench::kFrameWidth, bench::kFrameHeight,
                                                    reinterpret_cast<std::uint32_t*>(dest_pixels.data()), bench::kFrameWidth * 2);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, bench::kFrameWidth, bench::kFrameHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(source);
    pixman_image_unref(dest);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bench::kFramePixels * 4);
}
BENCHMARK(BM_FramePixmanConvert565);

}  // namespace
