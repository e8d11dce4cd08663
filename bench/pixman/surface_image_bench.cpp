// The software roads of the surface images on a 1024 x 768 frame of the display's layout (32-bit
// xRGB), each beside pixman doing the same job in the same run: an opaque copy (and memcpy, the
// floor), alpha blending of premultiplied pixels, additive blending, a rotation with bilinear
// sampling and a nearest-sample stretch.

#include "framework/app/tulo_app_base.h"
#include "framework/display/display_interface.h"
#include "framework/image/draw_mode.h"
#include "framework/surface/dd_image.h"
#include "platform/display_software_device.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_window_system.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every surface benchmark builds a Frame, makes its source image on that Frame's display and draws
// into the one destination image once per iteration. Its pixman counterpart wraps plain vectors of
// the same generated pixels, premultiplied beforehand because pixman's operators expect that form.
// Building pixels, images and transforms stays outside the timed loops, so only the drawing calls
// are measured. The destination is not reset between iterations, so each blend lands on the result
// of the one before. Throughput is reported through FrameBytes, which must be given the same pixel
// count on both sides of a pair for the figures to compare.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;
constexpr int kSprite = 256;
constexpr double kAngle = 0.5;

enum class Content { opaque, sprite, translucent };

// Straight ARGB: opaque everywhere, or sprite-like bands of opaque, transparent and translucent
// pixels, or translucent everywhere.
std::vector<std::uint32_t> Pixels(Content content, int width, int height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // The fixed seed makes every call with the same arguments return the same pixels, so both
    // sides of a pair draw identical content.
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32. The low bits of such a generator repeat
            // quickly, so alpha and colour below are taken from bit 8 upwards. The translucent
            // alpha is 64 plus seven bits, so it runs from 64 to 191.
            noise = noise * 214013u + 2531011u;
            std::uint32_t alpha = 0xFF;
            if (content == Content::translucent)
                alpha = 64 + (noise >> 25);
            else if (content == Content::sprite) {
                // Tiles of 16 x 16 pixels form diagonal bands: (0, 0) gives band 0, opaque; (16,
                // 0) band 1, transparent; (16, 16) band 2, translucent.
                const int band = (x / 16 + y / 16) % 3;
                // The remainder is 0 to 253, so a translucent pixel gets 1 to 254 and never counts
                // as fully transparent or opaque.
                alpha = band == 0 ? 0xFF : band == 1 ? 0x00 : 1 + (noise >> 24) % 254;
            }
            // Transparent pixels keep their random colour here; only Premultiplied turns it to
            // zero.
            pixels[static_cast<std::size_t>(y) * width + x] = alpha << 24 | ((noise >> 8) & 0xFFFFFFu);
        }
    return pixels;
}

std::vector<std::uint32_t> Premultiplied(std::vector<std::uint32_t> pixels)
{
    for (std::uint32_t& p : pixels) {
        const std::uint32_t a = p >> 24;
        std::uint32_t q = a << 24;
        // Each channel is scaled by alpha and rounded to nearest: 200 at alpha 128 gives (25600 +
        // 127) / 255 = 100. Alpha 255 leaves a channel as it was and alpha 0 clears it. The
        // division binds tighter than the shift, so the channel is finished before it is moved
        // into place.
        for (const int shift : {16, 8, 0})
            q |= (((p >> shift) & 0xFF) * a + 127) / 255 << shift;
        p = q;
    }
    return pixels;
}

// A display of the frame's size and the frame itself: a surface image in its surface.
struct Frame {
    // The order of these members matters: app and device are built from host, and display takes
    // the addresses of app, device and device3D.
    platform::HeadlessServices host;
    Tulo::TuloAppBase app{host.services};
    platform::HeadlessDisplay device{host.windows, host.clock};
    platform::SoftwareDirect3DDevice device3D;
    Tulo::DDInterface display{&app.AsDisplayHost(), &device, &device3D};
    // Declared last, so it is destroyed before the display it was created on.
    std::unique_ptr<Tulo::DDImage> dest;

    Frame()
    {
        app.Window().SizeDrawingArea(kWidth, kHeight);
        const auto window = host.windows.create_window({.client_width = kWidth, .client_height = kHeight, .visible = true});
        (void)display.Init(window, true);
        dest = Image(Pixels(Content::opaque, kWidth, kHeight), kWidth, kHeight);
        dest->BuildSurface();
    }
    std::unique_ptr<Tulo::DDImage> Image(const std::vector<std::uint32_t>& pixels, int width, int height)
    {
        auto image = std::make_unique<Tulo::DDImage>(&display);
        image->AssignBits(pixels.data(), width, height, true);
        return image;
    }
};

// pixman's images over plain buffers of the same pixels.
struct PixmanFrame {
    // pixman neither copies nor frees pixels handed to it, so these vectors must keep their
    // storage as long as the images exist. The destructor's body drops the images before the
    // vectors are destroyed.
    std::vector<std::uint32_t> destPixels = Pixels(Content::opaque, kWidth, kHeight);
    std::vector<std::uint32_t> sourcePixels;
    pixman_image_t* dest = nullptr;
    pixman_image_t* source = nullptr;

    PixmanFrame(std::vector<std::uint32_t> premultiplied, int width, int height) : sourcePixels(std::move(premultiplied))
    {
        // The stride is in bytes, 1024 * 4 = 4096 a row. The x8 format ignores the destination's
        // top byte.
        dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, destPixels.data(), kWidth * 4);
        source = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, sourcePixels.data(), width * 4);
    }
    ~PixmanFrame()
    {
        pixman_image_unref(source);
        pixman_image_unref(dest);
    }
};

void FrameBytes(benchmark::State& state, std::size_t pixels = kPixels)
{
    // A whole frame counts as 1024 * 768 * 4 = 3145728 bytes an iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * 4));
}

void BM_MemcpyFrame(benchmark::State& state)
{
    const std::vector<std::uint32_t> from(kPixels, 1);
    std::vector<std::uint32_t> to(kPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPixels * 4);
        benchmark::ClobberMemory();
    }
    FrameBytes(state);
}
BENCHMARK(BM_MemcpyFrame);

// The surface image's blit of a source in the given content, normal mode (opaque copy or run blend)
// or additive.
void SurfaceBlit(benchmark::State& state, Content content, Tulo::DrawMode mode)
{
    Frame frame;
    auto source = frame.Image(Pixels(content, kWidth, kHeight), kWidth, kHeight);
    for (auto _ : state)
        frame.dest->Blit(source.get(), 0, 0, {0, 0, kWidth, kHeight}, Tulo::Color::White, mode);
    FrameBytes(state);
}

void PixmanComposite(benchmark::State& state, Content content, pixman_op_t op)
{
    // OVER adds the source to the destination scaled by one minus alpha, which is right only when
    // the source colour already carries its alpha.
    PixmanFrame frame(Premultiplied(Pixels(content, kWidth, kHeight)), kWidth, kHeight);
    for (auto _ : state)
        pixman_image_composite32(op, frame.source, nullptr, frame.dest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    FrameBytes(state);
}

void BM_SurfaceOpaqueCopy(benchmark::State& state) { SurfaceBlit(state, Content::opaque, Tulo::DrawMode::normal); }
void BM_PixmanSrc(benchmark::State& state) { PixmanComposite(state, Content::opaque, PIXMAN_OP_SRC); }
void BM_SurfaceBlendSprite(benchmark::State& state) { SurfaceBlit(state, Content::sprite, Tulo::DrawMode::normal); }
void BM_PixmanOverSprite(benchmark::State& state) { PixmanComposite(state, Content::sprite, PIXMAN_OP_OVER); }
void BM_SurfaceBlendTranslucent(benchmark::State& state) { SurfaceBlit(state, Content::translucent, Tulo::DrawMode::normal); }
void BM_PixmanOverTranslucent(benchmark::State& state) { PixmanComposite(state, Content::translucent, PIXMAN_OP_OVER); }
void BM_SurfaceAdditive(benchmark::State& state) { SurfaceBlit(state, Content::sprite, Tulo::DrawMode::additive); }
// ADD saturates each channel at 255, so repeated iterations drive the destination towards white
// wherever the source is not zero.
void BM_PixmanAdd(benchmark::State& state) { PixmanComposite(state, Content::sprite, PIXMAN_OP_ADD); }
BENCHMARK(BM_SurfaceOpaqueCopy);
BENCHMARK(BM_PixmanSrc);
BENCHMARK(BM_SurfaceBlendSprite);
BENCHMARK(BM_PixmanOverSprite);
BENCHMARK(BM_SurfaceBlendTranslucent);
BENCHMARK(BM_PixmanOverTranslucent);
BENCHMARK(BM_SurfaceAdditive);
BENCHMARK(BM_PixmanAdd);

// A 256 x 256 sprite turned by half a radian about its centre, sampled bilinearly.
void BM_SurfaceRotated(benchmark::State& state)
{
    // Drawn at (300, 200) with its pivot at (128, 128), the sprite has its centre at (428, 328),
    // the point the pixman row turns about.
    Frame frame;
    auto source = frame.Image(Pixels(Content::sprite, kSprite, kSprite), kSprite, kSprite);
    for (auto _ : state)
        frame.dest->BlitRotated(source.get(), 300, 200, {0, 0, kSprite, kSprite}, {0, 0, kWidth, kHeight},
                                Tulo::Color::White, Tulo::DrawMode::normal, kAngle, kSprite / 2.0f, kSprite / 2.0f);
    FrameBytes(state, static_cast<std::size_t>(kSprite) * kSprite);
}
BENCHMARK(BM_SurfaceRotated);

void BM_PixmanRotated(benchmark::State& state)
{
    PixmanFrame frame(Premultiplied(Pixels(Content::sprite, kSprite, kSprite)), kSprite, kSprite);
    // From the destination back into the source: about the sprite's centre placed at (428, 328).
    pixman_transform_t t;
    // Each later call is applied after the steps already in the transform, so the order must stay:
    // move the centre to the origin, turn, move to the sprite's centre. Destination (428, 328)
    // becomes (0, 0), stays there through the turn and ends at (128, 128).
    pixman_transform_init_translate(&t, pixman_double_to_fixed(-428), pixman_double_to_fixed(-328));
    pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(kAngle)), pixman_double_to_fixed(std::sin(kAngle)));
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(kSprite / 2.0), pixman_double_to_fixed(kSprite / 2.0));
    pixman_image_set_transform(frame.source, &t);
    pixman_image_set_filter(frame.source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // The side of the square enclosing the turned sprite: 256 * (0.878 + 0.479) is about 347.4,
    // cut to 347, plus one is 348. The sum holds for angles from 0 to a quarter turn.
    const int box = static_cast<int>(kSprite * (std::cos(kAngle) + std::sin(kAngle))) + 1;
    // The source offset equals the destination offset, 254 and 154, so the transform receives true
    // frame coordinates. Samples outside the sprite are transparent, so the box's corners leave
    // the frame unchanged.
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, frame.source, nullptr, frame.dest, 428 - box / 2, 328 - box / 2, 0, 0,
                                 428 - box / 2, 328 - box / 2, box, box);
    // Counts the sprite's 65536 pixels, as the surface row does, not the 348 x 348 box.
    FrameBytes(state, static_cast<std::size_t>(kSprite) * kSprite);
}
BENCHMARK(BM_PixmanRotated);

// A 512 x 384 picture stretched to the whole frame with nearest samples.
void BM_SurfaceStretchNearest(benchmark::State& state)
{
    Frame frame;
    auto source = frame.Image(Pixels(Content::sprite, kWidth / 2, kHeight / 2), kWidth / 2, kHeight / 2);
    for (auto _ : state)
        frame.dest->BlitStretched(source.get(), {0, 0, kWidth, kHeight}, {0, 0, kWidth / 2, kHeight / 2},
                                  {0, 0, kWidth, kHeight}, Tulo::Color::White, Tulo::DrawMode::normal, true);
    FrameBytes(state);
}
BENCHMARK(BM_SurfaceStretchNearest);

void BM_PixmanStretchNearest(benchmark::State& state)
{
    PixmanFrame frame(Premultiplied(Pixels(Content::sprite, kWidth / 2, kHeight / 2)), kWidth / 2, kHeight / 2);
    pixman_transform_t t;
    // The scale also maps destination to source, hence a half for a doubling: the centre of column
    // 1023 goes to 1023.5 * 0.5 = 511.75, in the last source column, 511.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(frame.source, &t);
    pixman_image_set_filter(frame.source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, frame.source, nullptr, frame.dest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    // Counts destination pixels, four for each source pixel.
    FrameBytes(state);
}
BENCHMARK(BM_PixmanStretchNearest);

}  // namespace
