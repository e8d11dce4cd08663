/*
 * Paints one fixed picture on a canvas, with sprites computed pixel by pixel instead of loaded.
 * Small functions each answer the colour of one pixel, MakeImage runs one of them over a grid to
 * build an image on the canvas's display, and DrawSurfaceDemo places the results in five rows. The
 * smooth lines and weighted spans go straight to the canvas with their own colour and mode. The
 * other drawing shares one Graphics object, whose colour, draw mode, tinting and stretch setting
 * carry over between calls, so moving a line can change what follows it.
 */
#include "framework/surface/surface_demo_scene.h"

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/surface/dd_image.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace Tulo {

namespace {

// Each channel saturates before packing, so a formula that yields 300 gives 255 and cannot spill
// into the next byte; alpha takes the top byte.
std::uint32_t Argb(int a, int r, int g, int b)
{
    const auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

std::unique_ptr<DDImage> MakeImage(DDImage& canvas, int width, int height, std::uint32_t (*pixel)(int, int, int, int))
{
    std::vector<std::uint32_t> pixels;
    // Row by row, so pixel (x, y) lands at index y * width + x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(pixel(x, y, width, height));
    auto image = std::make_unique<DDImage>(canvas.GetDisplay());
    image->AssignBits(pixels.data(), width, height, true);
    return image;
}

// A ball with a soft edge: colour across, alpha falling off outward.
std::uint32_t Ball(int x, int y, int w, int h)
{
    // The added half samples at the pixel's centre and keeps the shape symmetric: at width 32,
    // columns 0 and 31 give -0.96875 and 0.96875.
    const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
    const double r = std::sqrt(dx * dx + dy * dy);
    // Full alpha up to radius 0.7, then a linear fall to 0 at radius 1; halfway, at 0.85, it is
    // about 127.
    const int alpha = r >= 1 ? 0 : r > 0.7 ? static_cast<int>((1 - r) / 0.3 * 255) : 255;
    return Argb(alpha, 255 - y * 6, 80 + x * 5, 40 + (x + y) * 3);
}

// An opaque tile of stripes.
std::uint32_t Tile(int x, int y, int, int)
{
    // Cells of 4 x 4 pixels change with the parity of the sum: (0, 0) takes the second colour, (4,
    // 0) the first and (4, 4) the second again.
    return ((x / 4 + y / 4) & 1) != 0 ? Argb(255, 30, 120, 220) : Argb(255, 240, 200, 40);
}

// A light: white in the middle, fading to black.
std::uint32_t Light(int x, int y, int w, int h)
{
    const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
    // The corners lie farther than 1 from the centre, so the max holds them at black where the
    // value would go negative.
    const int v = static_cast<int>(std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy)) * 255);
    return Argb(255, v, v, v);
}

// An arrow pointing right, with transparent surroundings, to show turns and mirroring.
std::uint32_t Arrow(int x, int y, int w, int h)
{
    // At 40 x 16, mid is 8: the shaft covers columns 0 to 25 in rows 6 to 10, and the head narrows
    // from all rows at column 26 to row 8 alone at column 39.
    const int mid = h / 2;
    const bool shaft = x < w * 2 / 3 && std::abs(y - mid) <= h / 6;
    const bool head = x >= w * 2 / 3 && std::abs(y - mid) <= (w - x) * mid / (w / 3);
    return shaft || head ? Argb(255, 220, 40 + x * 4, 60) : Argb(0, 0, 0, 0);
}

// Few colours: it is drawn palettised.
std::uint32_t Badge(int x, int y, int w, int h)
{
    if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1))
        return 0;
    // Together with the clear corners this makes three distinct pixel values.
    return (x + y) % 5 == 0 ? Argb(255, 255, 255, 255) : Argb(200, 120, 0, 160);
}

// The background: a vertical gradient under a light checker, so blends show.
void DrawBackground(Graphics& g)
{
    for (int y = 0; y < kSurfaceDemoHeight; y += 4) {
        g.SetColor(Color(40 + y / 3, 50, 110 - y / 4));
        g.FillRect(0, y, kSurfaceDemoWidth, 4);
    }
    g.SetColor(Color(255, 255, 255, 40));
    // Every other row of squares starts 16 pixels further right, which turns the columns into a
    // checker.
    for (int y = 0; y < kSurfaceDemoHeight; y += 16)
        for (int x = (y / 16 % 2) * 16; x < kSurfaceDemoWidth; x += 32)
            g.FillRect(x, y, 16, 16);
}

}  // namespace

void DrawSurfaceDemo(DDImage& canvas)
{
    Graphics g(&canvas);
    DrawBackground(g);

    // The sprites are owned here and live until the function returns, so they outlast each draw
    // call that takes their raw pointer.
    auto ball = MakeImage(canvas, 32, 32, Ball);
    auto tile = MakeImage(canvas, 24, 24, Tile);
    auto light = MakeImage(canvas, 48, 48, Light);
    auto arrow = MakeImage(canvas, 40, 16, Arrow);
    auto badge = MakeImage(canvas, 16, 16, Badge);
    (void)badge->Palletize();
    (void)tile->BuildSurface();  // an opaque surface: copied by the display device

    // Row 1: normal blits, plain and tinted, a palettised source, a surface copy, mirrored.
    g.SetTintImages(true);
    const Color tints[] = {Color::White, Color(128, 128, 128), Color(255, 140, 0), Color(255, 255, 255, 128),
                           Color(255, 255, 255, 254)};
    int x = 8;
    for (const Color& tint : tints) {
        g.SetColor(tint);
        g.DrawImage(ball.get(), x, 8);
        // A 32-pixel ball and a gap of 8. After five tints x is 208, where the rest of the row
        // continues.
        x += 40;
    }
    // Tinting stays on, so white replaces the last tint, whose alpha was 254.
    g.SetColor(Color::White);
    g.DrawImage(badge.get(), x, 16);
    g.DrawImage(tile.get(), x + 24, 12);
    g.DrawImageMirror(arrow.get(), x + 56, 16, {0, 0, 40, 16}, false);
    g.DrawImageMirror(arrow.get(), x + 56, 36, {0, 0, 40, 16}, true);

    // Row 2: additive and multiply.
    g.SetDrawMode(DrawMode::additive);
    g.DrawImage(ball.get(), 8, 60);
    g.SetColor(Color(80, 160, 255));
    g.DrawImage(ball.get(), 48, 60);
    g.DrawImageMirror(arrow.get(), 88, 68, {0, 0, 40, 16}, true);
    g.SetColor(Color::White);
    g.SetDrawMode(DrawMode::multiply);
    g.DrawImage(light.get(), 140, 52);
    // Overlaps the first light by 18 columns, so the multiply is applied twice there.
    g.DrawImage(light.get(), 170, 60);
    g.SetDrawMode(DrawMode::normal);

    // Row 3: turns about the arrow's centre, and a fractional position.
    x = 16;
    // The angles are turned into radians for the call, 90 becoming about 1.571. Seven steps of 48
    // bring x to 352, just before the ball below.
    for (const double degrees : {0.0, 15.0, 30.0, 45.0, 90.0, 135.0, 200.0}) {
        g.DrawImageRotatedFloat(arrow.get(), static_cast<float>(x), 128.0f, degrees * std::numbers::pi / 180.0, nullptr);
        x += 48;
    }
    g.DrawImageFloat(ball.get(), 352.5f, 110.25f);
    g.SetDrawMode(DrawMode::additive);
    g.DrawImageRotatedFloat(ball.get(), 400.0f, 110.0f, 0.6, nullptr);
    g.SetDrawMode(DrawMode::normal);

    // Row 4: stretches, quick and filtered, plain and mirrored.
    g.SetQuickStretch(true);
    g.DrawImage(ball.get(), 8, 160, 64, 40);
    g.DrawImage(tile.get(), 80, 160, 48, 48);
    g.DrawImageMirror(arrow.get(), {136, 168, 80, 24}, {0, 0, 40, 16}, true);
    // The same ball is drawn again at the same 64 x 40 size, so the two stretch settings can be
    // compared.
    g.SetQuickStretch(false);
    g.DrawImage(ball.get(), 224, 160, 64, 40);
    g.DrawImage(badge.get(), 296, 160, 40, 40);
    g.SetColor(Color(255, 200, 200, 200));
    g.DrawImage(light.get(), {344, 160, 60, 40}, {0, 0, 48, 48});
    g.SetColor(Color::White);

    // Row 5: fills, lines, smooth lines and weighted spans.
    g.SetColor(Color(255, 60, 60));
    g.FillRect(8, 224, 40, 30);
    // Overlaps the opaque rectangle before it and the additive one after it, so both blends show
    // over a fill.
    g.SetColor(Color(60, 255, 60, 128));
    g.FillRect(28, 240, 40, 30);
    g.SetDrawMode(DrawMode::additive);
    g.SetColor(Color(60, 60, 255));
    g.FillRect(48, 230, 40, 30);
    g.SetDrawMode(DrawMode::normal);
    g.SetColor(Color(255, 255, 0));
    g.DrawRect(100, 224, 40, 40);
    for (int i = 0; i < 6; ++i) {
        g.SetColor(Color(255, 255 - i * 40, i * 40, i == 5 ? 128 : 255));
        g.DrawLine(150, 224 + i * 8, 230, 232 + i * 12);
    }
    g.SetDrawMode(DrawMode::additive);
    g.SetColor(Color(0, 120, 255));
    g.DrawLine(150, 290, 230, 250);
    g.SetDrawMode(DrawMode::normal);
    for (int i = 0; i < 6; ++i)
        canvas.DrawSmoothLine(240.5, 224.5 + i * 7, 320.5, 240.5 + i * 11, Color(255, 255, 255, i == 5 ? 127 : 255),
                             DrawMode::normal);
    canvas.DrawSmoothLine(330.2, 300.7, 338.9, 226.1, Color(255, 180, 0), DrawMode::normal);

    // Spans of a disc with soft coverage at its rim.
    std::vector<Span> spans;
    std::vector<std::uint8_t> coverage(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int xx = 0; xx < 64; ++xx) {
            const double r = std::hypot(xx - 31.5, y - 31.5);
            // Coverage is 0 at radius 31.5 and rises by 128 per pixel inward, so 30.5 gives 128
            // and the rim is about two pixels wide.
            coverage[static_cast<std::size_t>(y) * 64 + xx] = static_cast<std::uint8_t>(std::clamp((31.5 - r) * 128.0, 0.0, 255.0));
        }
        spans.push_back({250 + y, 400, 64});
    }
    // The origin (400, 250) matches the first span, so coverage byte 0 belongs to its first pixel;
    // 64 is the bytes per coverage row.
    canvas.FillSpansWeighted(spans.data(), static_cast<int>(spans.size()), Color(255, 120, 200, 220), DrawMode::normal,
                             coverage.data(), 400, 250, 64, 0);
}

}  // namespace Tulo
