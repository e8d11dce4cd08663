// Drawing through a context into a memory image: translation, clip and mode reach the pixels.

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "framework/testing/test_image_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

using Tulo::Color;
using Tulo::Graphics;
using Tulo::MemoryImage;
using Tulo::Rect;
using Tulo::testing::Fill;
using Tulo::testing::Pixels;
using Words = std::vector<std::uint32_t>;

namespace {

constexpr std::uint32_t k = 0xFF000000;  // opaque black background
constexpr std::uint32_t B = 0xFF0000FF, G = 0xFF00FF00, R = 0xFFFF0000, W = 0xFFFFFFFF;

}  // namespace

TEST(GraphicsOnMemoryImage, ClipTranslationAndModeReachThePixels)
{
    MemoryImage source(nullptr);
    Fill(source, 2, 2, {B, G, R, W});
    const struct {
        const char* name;
        std::function<void(Graphics&)> draw;
        // The index is y * 4 + x in the 4 by 4 destination; pixels not listed must keep the
        // background.
        std::vector<std::pair<int, std::uint32_t>> changed;  // pixel index, value
    } cases[] = {
        {"fill cut by the clip",
         [](Graphics& g) {
             // The clip covers x and y 1 to 2, so of the larger fill only indices 5, 6, 9 and 10
             // change.
             g.SetClipRect(1, 1, 2, 2);
             g.SetColor(Color(0x10, 0x20, 0x30));
             g.FillRect(-1, -1, 10, 10);
         },
         {{5, 0xFF102030}, {6, 0xFF102030}, {9, 0xFF102030}, {10, 0xFF102030}}},
        {"image at the corner", [&](Graphics& g) { g.DrawImage(&source, 2, 2); }, {{10, B}, {11, G}, {14, R}, {15, W}}},
        {"image cut on the left",
         [&](Graphics& g) {
             g.SetClipRect(1, 0, 3, 4);
             // Source column 0 falls on x 0, outside the clip, so only the right column, G and W,
             // lands on x 1.
             g.DrawImage(&source, 0, 0);
         },
         {{1, G}, {5, W}}},
        {"image past the right edge", [&](Graphics& g) { g.DrawImage(&source, 3, -1); }, {{3, R}}},
        {"translated image",
         [&](Graphics& g) {
             g.Translate(1, 1);
             g.DrawImage(&source, 0, 0);
         },
         {{5, B}, {6, G}, {9, R}, {10, W}}},
        {"additive image", [&](Graphics& g) {
             // Adding to opaque black gives the source's own colours, and alpha stays at 0xFF.
             g.SetDrawMode(Tulo::DrawMode::additive);
             g.DrawImage(&source, 0, 0);
         },
         {{0, B}, {1, G}, {4, R}, {5, W}}},
        {"tinted image",
         [&](Graphics& g) {
             // Without tinting the colour would be ignored and the picture drawn as it is.
             g.SetTintImages(true);
             g.SetColor(Color(255, 255, 255, 0));
             g.DrawImage(&source, 0, 0);  // modulated by alpha 0: nothing
         },
         {}},
        {"line cut by the clip",
         [](Graphics& g) {
             // The line runs from x -3 to 3, but the clip leaves columns 0 and 1.
             g.SetClipRect(0, 0, 2, 4);
             g.SetColor(Color(255, 255, 255));
             g.DrawLine(-3, 0, 3, 0);
         },
         {{0, W}, {1, W}}},
        {"outline", [](Graphics& g) {
             g.SetColor(Color(255, 255, 255));
             // The outline reaches one pixel past the given size: a 3 by 3 ring from (1, 1) to (3,
             // 3), with index 10 in its middle left alone.
             g.DrawRect(1, 1, 2, 2);
         },
         {{5, W}, {6, W}, {7, W}, {9, W}, {11, W}, {13, W}, {14, W}, {15, W}}},
        {"mirrored copies are left to the surface images", [&](Graphics& g) {
             // A MemoryImage keeps its pixels as they are for this call, so the expected list is
             // empty.
             g.DrawImageMirror(&source, 0, 0, {0, 0, 2, 2}, true);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage dest(nullptr);
        Fill(dest, 4, 4, {k, k, k, k, k, k, k, k, k, k, k, k, k, k, k, k});
        Graphics g(&dest);
        c.draw(g);
        // Comparing the whole image catches pixels written outside the expected area as well.
        Words expect(16, k);
        for (const auto& [index, value] : c.changed)
            expect[static_cast<std::size_t>(index)] = value;
        EXPECT_EQ(Pixels(dest), expect);
    }
}
