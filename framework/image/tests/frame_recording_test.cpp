/*
 * Checks the two parts that tell where a frame has to be drawn again. ChangedTiles divides a frame
 * into square tiles and keeps which are marked; RecordedFrame takes down the drawing calls made
 * between Start and Stop. Comparing two recordings marks the tiles that differ, and a recording
 * can unmark tiles that an opaque call paints whole. Marking rounds outward to tiles merely
 * touched, unmarking rounds inward to whole tiles, so a doubtful tile stays marked.
 */
#include "framework/image/frame_recording.h"

#include "framework/image/changed_tiles.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Tulo::ChangedTiles;
using Tulo::Color;
using Tulo::DrawMode;
using Tulo::MemoryImage;
using Tulo::Rect;
using Tulo::RecordedFrame;

namespace {

std::unique_ptr<MemoryImage> Solid(int width, int height, std::uint32_t argb)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb);
    image->AssignBits(pixels.data(), width, height, true);
    return image;
}

// Which pixels of a frame the marked tiles' rectangles hold, each counted.
std::vector<int> Coverage(const ChangedTiles& tiles, int width, int height)
{
    std::vector<int> count(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Counting rather than flagging lets an overlap between two rectangles show up as 2. The index
    // relies on the rectangles being cut to the frame already.
    for (const Rect& r : tiles.Rectangles())
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                ++count[static_cast<std::size_t>(y * width + x)];
    return count;
}

}  // namespace

TEST(ChangedTiles, TheRectanglesHoldEachMarkedTileOnceAndNothingElse)
{
    // A frame whose last column and row of tiles are cut short.
    constexpr int width = 100, height = 70, tile = ChangedTiles::kTile;
    // Reset gives the grid its size before anything is marked: 100 by 70 pixels make 4 columns and
    // 3 rows, the last ones 4 and 6 pixels across.
    ChangedTiles tiles;
    tiles.Reset(width, height);
    EXPECT_TRUE(tiles.Empty());
    // Touching a tile is enough to mark it: {40, 40, 30, 20} spans x 40 to 69 and y 40 to 59,
    // hence columns 1 and 2 of row 1. {-20, 33, 21, 1} reaches the frame only with pixel column 0.
    for (const Rect& r : {Rect{5, 5, 1, 1}, Rect{40, 40, 30, 20}, Rect{90, 60, 50, 50}, Rect{-20, 33, 21, 1}})
        tiles.Mark(r);
    const std::vector<int> count = Coverage(tiles, width, height);
    // Columns 0-31, 32-63, 64-95, 96-99; rows 0-31, 32-63, 64-69.
    const std::set<std::pair<int, int>> marked = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {0, 1}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(count[static_cast<std::size_t>(y * width + x)], marked.count({x / tile, y / tile})) << x << "," << y;
    EXPECT_TRUE(tiles.Meets({60, 45, 1, 1}));
    EXPECT_FALSE(tiles.Meets({40, 0, 10, 10}));
    // Covers wants every tile under the area marked: x 64 to 99 and y 32 to 69 lie on four marked
    // tiles, whereas the next area also takes in tile (1, 0), which is not.
    EXPECT_TRUE(tiles.Covers({64, 32, 36, 38}));
    EXPECT_FALSE(tiles.Covers({0, 0, 64, 32}));
    tiles.MarkAll();
    EXPECT_TRUE(tiles.All());
    EXPECT_EQ(tiles.Rectangles().size(), 1u);
}

struct FrameRecording : ::testing::Test {
    std::unique_ptr<MemoryImage> frame = Solid(256, 128, 0xFF000000u);
    std::unique_ptr<MemoryImage> sprite = Solid(20, 20, 0x80FF0000u);
    std::unique_ptr<MemoryImage> backdrop = Solid(256, 128, 0xFF336699u);
    // Members are built in the order they are declared, so frame has to come before the recordings
    // made from it.
    RecordedFrame before{*frame}, after{*frame};

    static void Record(RecordedFrame& recording, const std::function<void(RecordedFrame&)>& pass)
    {
        // The recordings are used again for pass after pass, so the tests rely on Start beginning
        // an empty list. Questions are asked only after Stop.
        recording.Start();
        pass(recording);
        recording.Stop();
    }
    // The tiles the second pass changes against the first.
    ChangedTiles Changes(const std::function<void(RecordedFrame&)>& first, const std::function<void(RecordedFrame&)>& second)
    {
        Record(before, first);
        Record(after, second);
        ChangedTiles tiles;
        tiles.Reset(frame->GetWidth(), frame->GetHeight());
        after.MarkChangesFrom(before, tiles);
        return tiles;
    }
    void Scene(RecordedFrame& r, int spriteX)
    {
        // Three calls, numbered 0 to 2: a backdrop over the whole frame, the sprite within tile
        // row 1, and a fill in tile (6, 3). The tests probe those tiles to tell which call was
        // marked.
        r.Blit(backdrop.get(), 0, 0, {0, 0, 256, 128}, Color::White, DrawMode::normal);
        r.Blit(sprite.get(), spriteX, 40, {0, 0, 20, 20}, Color::White, DrawMode::normal);
        r.FillRect({200, 100, 10, 10}, Color(0, 255, 0, 128), DrawMode::normal);
    }
};

TEST_F(FrameRecording, OnlyWhatChangedIsMarked)
{
    EXPECT_TRUE(Changes([&](RecordedFrame& r) { Scene(r, 40); }, [&](RecordedFrame& r) { Scene(r, 40); }).Empty());

    // A moved sprite: where it was and where it is, nothing else.
    const ChangedTiles moved = Changes([&](RecordedFrame& r) { Scene(r, 40); }, [&](RecordedFrame& r) { Scene(r, 150); });
    EXPECT_TRUE(moved.Meets({40, 40, 1, 1}));
    // At 150 the sprite spans x 150 to 169, columns 4 and 5 of row 1; at 40 it lay wholly in
    // column 1.
    EXPECT_TRUE(moved.Meets({160, 50, 1, 1}));
    EXPECT_FALSE(moved.Meets({100, 100, 1, 1}));
    EXPECT_FALSE(moved.Meets({205, 105, 1, 1}));

    // The same call over a picture whose pixels changed in between.
    Record(before, [&](RecordedFrame& r) { Scene(r, 40); });
    sprite->GetBits()[0] = 0xFFFFFFFFu;
    // The write above goes through a raw pointer, so the picture has to be told of it; the
    // recorded calls themselves are identical in both passes.
    sprite->MarkBitsChanged();
    Record(after, [&](RecordedFrame& r) { Scene(r, 40); });
    ChangedTiles repainted;
    repainted.Reset(256, 128);
    after.MarkChangesFrom(before, repainted);
    EXPECT_TRUE(repainted.Meets({45, 45, 1, 1}));
    EXPECT_FALSE(repainted.Meets({205, 105, 1, 1}));

    // One call more or less in the middle of the list: that call alone.
    const auto withExtra = [&](RecordedFrame& r) {
        r.Blit(backdrop.get(), 0, 0, {0, 0, 256, 128}, Color::White, DrawMode::normal);
        r.FillRect({100, 5, 4, 4}, Color(255, 255, 255), DrawMode::normal);
        r.Blit(sprite.get(), 40, 40, {0, 0, 20, 20}, Color::White, DrawMode::normal);
        r.FillRect({200, 100, 10, 10}, Color(0, 255, 0, 128), DrawMode::normal);
    };
    // The extra call shifts the numbering of those after it. Comparing the lists position by
    // position would pair the sprite with the wrong call and mark it, which the last two probes
    // rule out.
    for (const bool added : {true, false}) {
        SCOPED_TRACE(added ? "added" : "left out");
        const ChangedTiles one = added ? Changes([&](RecordedFrame& r) { Scene(r, 40); }, withExtra)
                                       : Changes(withExtra, [&](RecordedFrame& r) { Scene(r, 40); });
        EXPECT_TRUE(one.Meets({101, 6, 1, 1}));
        EXPECT_FALSE(one.Meets({45, 45, 1, 1}));
        EXPECT_FALSE(one.Meets({205, 105, 1, 1}));
    }

    // The same calls in another order: where they overlap the picture differs.
    const ChangedTiles swapped = Changes(
        [&](RecordedFrame& r) {
            r.FillRect({0, 0, 256, 128}, Color(0, 0, 0), DrawMode::normal);
            r.FillRect({10, 10, 20, 20}, Color(255, 0, 0, 128), DrawMode::normal);
            r.FillRect({20, 20, 20, 20}, Color(0, 0, 255, 128), DrawMode::normal);
        },
        [&](RecordedFrame& r) {
            r.FillRect({0, 0, 256, 128}, Color(0, 0, 0), DrawMode::normal);
            r.FillRect({20, 20, 20, 20}, Color(0, 0, 255, 128), DrawMode::normal);
            r.FillRect({10, 10, 20, 20}, Color(255, 0, 0, 128), DrawMode::normal);
        });
    // The two fills share x and y 20 to 29. Over black at half alpha the later colour comes out at
    // about 128 and the earlier one at about 64, so the order shows at (25, 25).
    EXPECT_TRUE(swapped.Meets({25, 25, 1, 1}));
}

TEST_F(FrameRecording, AFrameStandsAloneOnlyOverAnOpaqueStart)
{
    // A frame stands alone when no earlier pixel can show through. That takes normal mode, alpha
    // 255 and the whole 256 by 128 area: alpha 254 or 127 rows is already too little, and an
    // additive draw builds on what lies beneath.
    const struct {
        const char* name;
        std::function<void(RecordedFrame&)> pass;
        bool alone;
    } cases[] = {
        {"an opaque picture over the frame", [&](RecordedFrame& r) { Scene(r, 40); }, true},
        {"an opaque fill over the frame", [](RecordedFrame& r) { r.FillRect({-5, -5, 300, 200}, Color(9, 9, 9), DrawMode::normal); }, true},
        {"a translucent fill", [](RecordedFrame& r) { r.FillRect({0, 0, 256, 128}, Color(9, 9, 9, 254), DrawMode::normal); }, false},
        {"an opaque fill short of the edge", [](RecordedFrame& r) { r.FillRect({0, 0, 256, 127}, Color(9, 9, 9), DrawMode::normal); }, false},
        {"a translucent picture", [&](RecordedFrame& r) { r.BlitStretched(sprite.get(), {0, 0, 256, 128}, {0, 0, 20, 20}, {0, 0, 256, 128}, Color::White, DrawMode::normal, false); }, false},
        {"an opaque picture added", [&](RecordedFrame& r) { r.Blit(backdrop.get(), 0, 0, {0, 0, 256, 128}, Color::White, DrawMode::additive); }, false},
        {"a button alone", [&](RecordedFrame& r) { r.Blit(sprite.get(), 5, 5, {0, 0, 20, 20}, Color::White, DrawMode::normal); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record(after, c.pass);
        EXPECT_EQ(after.CoversFrameOpaquely(), c.alone);
    }
}

TEST_F(FrameRecording, APictureChangedOrGoneBeforeTheFrameIsDrawnIsTold)
{
    Record(after, [&](RecordedFrame& r) { Scene(r, 40); });
    EXPECT_FALSE(after.SourceChanged());
    // A picture drawn, then drawn into: the list would draw it as it is now.
    Record(after, [&](RecordedFrame& r) {
        Scene(r, 40);
        sprite->FillRect({0, 0, 2, 2}, Color(1, 2, 3), DrawMode::normal);
    });
    EXPECT_TRUE(after.SourceChanged());
    // A text made for one draw and let go.
    Record(after, [&](RecordedFrame& r) {
        auto text = Solid(8, 8, 0xFFFFFFFFu);
        // Only a raw pointer is handed over, and the picture is destroyed when this pass returns,
        // before Stop is called.
        r.Blit(text.get(), 0, 0, {0, 0, 8, 8}, Color::White, DrawMode::normal);
    });
    EXPECT_TRUE(after.SourceChanged());
    // Pictures changed that the pass does not draw from are none of its business.
    Record(after, [&](RecordedFrame& r) {
        // The sprite was painted into during an earlier pass, before this recording began, and
        // that must not count either.
        backdrop->FillRect({0, 0, 2, 2}, Color(1, 2, 3), DrawMode::normal);
        r.Blit(sprite.get(), 0, 0, {0, 0, 20, 20}, Color::White, DrawMode::normal);
    });
    EXPECT_FALSE(after.SourceChanged());
}

TEST(ChangedTiles, UnmarkTakesOnlyTilesWhollyInside)
{
    // Columns 0-31, 32-63, 64-95, 96-99; rows 0-31, 32-63, 64-69.
    constexpr int width = 100, height = 70;
    // {33, 32, 64, 32} spans x 33 to 96: column 1 lacks pixel 32, column 3 has only pixel 96
    // inside, and column 2, 64 to 95, is the one that goes. Tiles cut short need only the pixels
    // they have, so reaching x 99 is enough for column 3.
    const struct {
        Rect area;
        std::set<std::pair<int, int>> unmarked;
    } cases[] = {
        {{32, 32, 32, 32}, {{1, 1}}},
        {{33, 32, 64, 32}, {{2, 1}}},              // the first column starts a pixel short
        {{64, 64, 36, 6}, {{2, 2}, {3, 2}}},       // the tiles the edges cut short
        {{64, 64, 35, 6}, {{2, 2}}},               // one column short of the edge
        {{-50, -50, 300, 300}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        {{0, 0, 31, 70}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.area.x << "," << c.area.y << " " << c.area.width << "x" << c.area.height);
        ChangedTiles tiles;
        tiles.Reset(width, height);
        tiles.MarkAll();
        tiles.Unmark(c.area);
        // One pixel at a tile's top left corner is enough to ask about that tile, and it lies in
        // the frame even for the cut ones, such as (96, 64).
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(tiles.Meets({col * 32, r * 32, 1, 1}), c.unmarked.count({col, r}) == 0) << col << "," << r;
        EXPECT_EQ(tiles.Empty(), c.unmarked.size() == 12);
    }
}

TEST_F(FrameRecording, AnOpaqueOperationHidesTheTilesItPaintsWhole)
{
    // A band as wide as the frame: its first eight rows see-through, the rest opaque.
    std::vector<std::uint32_t> bandPixels(256 * 40, 0xFF204060u);
    // Drawn at y 56, the see-through rows take 56 to 63 and the opaque ones 64 to 95, exactly tile
    // row 2. Drawn at y 100, the opaque rows begin at 108, so tile row 3, which starts at 96, is
    // not hidden.
    std::fill_n(bandPixels.begin(), 256 * 8, 0x00000000u);
    MemoryImage band(nullptr);
    band.AssignBits(bandPixels.data(), 256, 40, true);
    // Tiles: columns of 32 pixels 0-7, rows 0-3.
    const auto row = [](int r) {
        std::set<std::pair<int, int>> tiles;
        for (int c = 0; c < 8; ++c)
            tiles.insert({c, r});
        return tiles;
    };
    // A tint keeps the picture opaque, but alpha 254 or a mode other than normal hides nothing,
    // and neither does the stretched draw, though its picture is opaque. The fill {30, 32, 66, 64}
    // spans x 30 to 95, so column 0 is only grazed and stays marked.
    const struct {
        const char* what;
        std::function<void(RecordedFrame&)> op;
        std::set<std::pair<int, int>> hidden;
    } cases[] = {
        {"an opaque fill", [](RecordedFrame& r) { r.FillRect({30, 32, 66, 64}, Color(9, 9, 9), DrawMode::normal); },
         {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"an opaque fill over the corner", [](RecordedFrame& r) { r.FillRect({192, 96, 100, 100}, Color(9, 9, 9), DrawMode::normal); },
         {{6, 3}, {7, 3}}},
        {"a translucent fill", [](RecordedFrame& r) { r.FillRect({0, 0, 256, 128}, Color(9, 9, 9, 254), DrawMode::normal); }, {}},
        {"an added fill", [](RecordedFrame& r) { r.FillRect({0, 0, 256, 128}, Color(9, 9, 9), DrawMode::additive); }, {}},
        {"an opaque picture", [&](RecordedFrame& r) { r.Blit(backdrop.get(), 0, 0, {0, 0, 256, 128}, Color::White, DrawMode::normal); },
         [&] {
             std::set<std::pair<int, int>> all;
             for (int r = 0; r < 4; ++r)
                 all.merge(row(r));
             return all;
         }()},
        {"the band's opaque rows", [&](RecordedFrame& r) { r.Blit(&band, 0, 56, {0, 0, 256, 40}, Color::White, DrawMode::normal); }, row(2)},
        {"the band tinted", [&](RecordedFrame& r) { r.Blit(&band, 0, 56, {0, 0, 256, 40}, Color(40, 80, 120), DrawMode::normal); }, row(2)},
        {"the band's opaque part alone", [&](RecordedFrame& r) { r.Blit(&band, 0, 64, {0, 8, 256, 32}, Color::White, DrawMode::normal); }, row(2)},
        {"the band out past the frame", [&](RecordedFrame& r) { r.Blit(&band, 0, 100, {0, 0, 256, 28}, Color::White, DrawMode::normal); }, {}},
        {"the band seen through", [&](RecordedFrame& r) { r.Blit(&band, 0, 56, {0, 0, 256, 40}, Color(255, 255, 255, 254), DrawMode::normal); }, {}},
        {"the band multiplied", [&](RecordedFrame& r) { r.Blit(&band, 0, 56, {0, 0, 256, 40}, Color::White, DrawMode::multiply); }, {}},
        {"a translucent picture", [&](RecordedFrame& r) { r.Blit(sprite.get(), 32, 32, {0, 0, 20, 20}, Color::White, DrawMode::normal); }, {}},
        {"an opaque picture stretched", [&](RecordedFrame& r) { r.BlitStretched(backdrop.get(), {0, 0, 256, 128}, {0, 0, 128, 64}, {0, 0, 256, 128}, Color::White, DrawMode::normal, true); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record(after, [&](RecordedFrame& r) {
            // The scene's three calls come first, which makes the tested operation number 3.
            Scene(r, 40);
            c.op(r);
        });
        ChangedTiles tiles;
        tiles.Reset(256, 128);
        tiles.MarkAll();
        // From the case's operation on: the scene's backdrop before it would hide every tile.
        after.UnmarkHidden(tiles, 3);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 8; ++col)
                EXPECT_EQ(tiles.Meets({col * 32, r * 32, 1, 1}), c.hidden.count({col, r}) == 0) << col << "," << r;
    }
}
