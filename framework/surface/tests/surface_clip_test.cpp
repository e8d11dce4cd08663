// No road of a surface image writes outside its surface or reads outside its source, whatever the
// positions and rectangles it is given (run under the sanitizers too).

#include "framework/surface/dd_image.h"

#include "framework/raster/rasterizer_table.h"
#include "framework/surface/tests/surface_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

using Tulo::Color;
using Tulo::DDImage;
using Tulo::Rect;
using Tulo::testing::SurfaceDisplay;

namespace {

// A 13 x 11 destination: 16-bit rows of 26 bytes in a 28-byte pitch, so two bytes of padding end
// each row; a write past a row's end shows there.
constexpr int kWidth = 13;
constexpr int kHeight = 11;

// With 26 bytes used of a 28-byte pitch, this looks at the last two bytes of the 11 rows. It
// relies on the padding of a new surface being zero.
bool PaddingUntouched(platform::Surface& surface)
{
    const int used = surface.width() * surface.format().bytes_per_pixel();
    for (int y = 0; y < surface.height(); ++y)
        for (int b = used; b < surface.pitch(); ++b)
            if (surface.bits()[static_cast<std::size_t>(y) * surface.pitch() + b] != 0)
                return false;
    return true;
}

// x and y place the draw on the destination. Fills and weighted spans use no source pixels and
// take their size from src instead.
struct Placement {
    const char* name;
    int x, y;
    Rect src;
};

// Half the int range leaves room for the small offsets the roads add, such as p.y + 1, without
// overflow in the test itself.
constexpr int kBig = INT_MAX / 2;
// The source image is 8 x 6. {3, 2, 9, 9} runs to 12 x 11, past its end; {-4, -3, 6, 6} overlaps
// its top-left 2 x 3 pixels; the huge rectangle ends at INT_MIN + INT_MAX = -1, so it touches none
// of the image.
const Placement kPlacements[] = {
    {"inside", 2, 2, {0, 0, 5, 4}},
    {"over the left and top edges", -3, -2, {0, 0, 5, 4}},
    {"over the right and bottom edges", 10, 9, {0, 0, 5, 4}},
    {"wholly off", 40, -30, {0, 0, 5, 4}},
    {"source rectangle past the source", 2, 2, {3, 2, 9, 9}},
    {"negative source rectangle", 2, 2, {-4, -3, 6, 6}},
    {"huge position", kBig, kBig, {0, 0, 5, 4}},
    {"most negative position", INT_MIN, INT_MIN, {0, 0, 5, 4}},
    {"huge source rectangle", 0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    {"empty source", 2, 2, {0, 0, 0, 4}},
};

using Road = std::function<void(DDImage& dest, DDImage& src, const Placement& p)>;

}  // namespace

TEST(SurfaceClipping, NoRoadWritesOutsideItsSurface)
{
    Tulo::InitRasterizerTable();
    const Color tint(200, 100, 50, 180);
    const struct {
        const char* name;
        Road draw;
    } roads[] = {
        {"fill", [&](DDImage& d, DDImage&, const Placement& p) { d.FillRect({p.x, p.y, p.src.width, p.src.height}, tint, Tulo::DrawMode::normal); }},
        {"additive fill", [&](DDImage& d, DDImage&, const Placement& p) { d.FillRect({p.x, p.y, p.src.width, p.src.height}, tint, Tulo::DrawMode::additive); }},
        {"line", [&](DDImage& d, DDImage&, const Placement& p) { d.DrawLine(p.x, p.y, p.x + 7.5, p.y + 3.2, tint, Tulo::DrawMode::normal); }},
        {"additive line", [&](DDImage& d, DDImage&, const Placement& p) { d.DrawLine(p.x + 7.5, p.y, p.x, p.y + 9.1, tint, Tulo::DrawMode::additive); }},
        {"smooth line", [&](DDImage& d, DDImage&, const Placement& p) { d.DrawSmoothLine(p.x - 0.5, p.y + 0.3, p.x + 20.2, p.y + 5.7, tint, Tulo::DrawMode::normal); }},
        {"steep smooth line", [&](DDImage& d, DDImage&, const Placement& p) { d.DrawSmoothLine(p.x + 3.7, p.y - 1.0, p.x + 1.2, p.y + 30.0, tint, Tulo::DrawMode::normal); }},
        {"weighted spans", [&](DDImage& d, DDImage&, const Placement& p) {
             // The weights are zero, so this road tests reads more than writes: a span may be
             // INT_MAX wide, and clipping to the 13 columns must keep the index inside the 64 x 64
             // table.
             static const std::uint8_t coverage[64 * 64] = {};
             const Tulo::Span spans[] = {{p.y, p.x, p.src.width}, {p.y + 1, p.x, 40}};
             d.FillSpansWeighted(spans, 2, tint, Tulo::DrawMode::normal, coverage, p.x, p.y, 64, 0);
         }},
        {"blit", [&](DDImage& d, DDImage& s, const Placement& p) { d.Blit(&s, p.x, p.y, p.src, Color::White, Tulo::DrawMode::normal); }},
        {"tinted blit", [&](DDImage& d, DDImage& s, const Placement& p) { d.Blit(&s, p.x, p.y, p.src, tint, Tulo::DrawMode::normal); }},
        {"additive blit", [&](DDImage& d, DDImage& s, const Placement& p) { d.Blit(&s, p.x, p.y, p.src, tint, Tulo::DrawMode::additive); }},
        {"multiply blit", [&](DDImage& d, DDImage& s, const Placement& p) { d.Blit(&s, p.x, p.y, p.src, Color::White, Tulo::DrawMode::multiply); }},
        {"mirrored blit", [&](DDImage& d, DDImage& s, const Placement& p) { d.BlitMirrored(&s, p.x, p.y, p.src, tint, Tulo::DrawMode::normal); }},
        {"mirrored additive blit", [&](DDImage& d, DDImage& s, const Placement& p) { d.BlitMirrored(&s, p.x, p.y, p.src, tint, Tulo::DrawMode::additive); }},
        {"fractional blit", [&](DDImage& d, DDImage& s, const Placement& p) {
             // The clip rectangle runs from -5 to 35, beyond the surface on every side, so the
             // road has to clip against the surface as well.
             d.BlitFloat(&s, static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) - 0.25f, p.src, {-5, -5, 40, 40}, Color::White, Tulo::DrawMode::normal);
         }},
        {"rotated blit", [&](DDImage& d, DDImage& s, const Placement& p) {
             d.BlitRotated(&s, static_cast<float>(p.x), static_cast<float>(p.y), p.src, {-5, -5, 40, 40}, tint, Tulo::DrawMode::normal, 0.7, 2, 2);
         }},
        {"rotated additive blit", [&](DDImage& d, DDImage& s, const Placement& p) {
             // A clip starting at INT_MIN with size INT_MAX ends at -1, so it leaves nothing of
             // the surface to draw on, and working out that end must not overflow.
             d.BlitRotated(&s, static_cast<float>(p.x), static_cast<float>(p.y), p.src, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, tint, Tulo::DrawMode::additive, 2.5, 1e9f, -3);
         }},
        {"quick stretch", [&](DDImage& d, DDImage& s, const Placement& p) {
             d.BlitStretched(&s, {p.x, p.y, 17, 3}, p.src, {-5, -5, 40, 40}, tint, Tulo::DrawMode::normal, true);
         }},
        {"filtered stretch", [&](DDImage& d, DDImage& s, const Placement& p) {
             // This clip runs from INT_MIN / 2 to about INT_MAX / 2 and so covers the surface's
             // columns, while the 23-row target is taller than the 11-row surface.
             d.BlitStretched(&s, {p.x, p.y, 9, 23}, p.src, {INT_MIN / 2, 0, INT_MAX, 40}, Color::White, Tulo::DrawMode::normal, false);
         }},
        {"mirrored stretch", [&](DDImage& d, DDImage& s, const Placement& p) {
             d.BlitStretchedMirrored(&s, {p.x, p.y, 30, 30}, p.src, {0, 0, kWidth, kHeight}, tint, Tulo::DrawMode::additive, false);
         }},
        {"matrix blit", [&](DDImage& d, DDImage& s, const Placement& p) {
             d.BlitMatrix(&s, static_cast<float>(p.x), static_cast<float>(p.y), Tulo::Matrix3{}, {-5, -5, 40, 40}, Color::White, Tulo::DrawMode::normal, p.src, true);
         }},
    };
    for (const auto& road : roads) {
        for (const auto& place : kPlacements) {
            SCOPED_TRACE(std::string(road.name) + ", " + place.name);
            // A new display, source and canvas for each pair, so padding or locks left by one road
            // cannot be blamed on the next.
            SurfaceDisplay d(platform::PixelFormat::rgb565());
            std::vector<std::uint32_t> sprite(8 * 6, 0xC0FF8040);
            // One transparent pixel in the first row splits it, so the blits also meet a gap they
            // have to skip.
            sprite[3] = 0;
            auto src = d.Image(8, 6, sprite);
            auto dest = d.Canvas(kWidth, kHeight, 0xFF102030);
            // Guards the test itself: without the two spare bytes per row, PaddingUntouched would
            // have nothing to look at and would pass.
            ASSERT_EQ(dest->PeekSurface()->pitch(), 28);
            road.draw(*dest, *src, place);
            EXPECT_TRUE(PaddingUntouched(*dest->PeekSurface()));
            // A road that draws nothing, as when the target lies wholly off the surface, must
            // still give back a lock it took.
            EXPECT_EQ(dest->mLockCount, 0);
        }
    }
}
