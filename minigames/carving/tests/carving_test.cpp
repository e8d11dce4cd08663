#include "minigames/carving/carving.h"
#include "minigames/carving/carving_maker.h"
#include "minigames/carving/maximum_matching.h"
#include "minigames/carving/rect_index.h"
#include "minigames/testing/game_fixture.h"

#include "corvel/screens/screen.h"
#include "corvel/screens/screens_screen_system.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::carving {
namespace {

using Marks = std::vector<std::vector<math::Point2i>>;

constexpr std::uint32_t wood = 0xFFC08040u;

// An example of 20 x 20 and layers of 40 x 40 at (100, 100): marks scale by 2. Each instrument
// stamps with a 3 x 3 mask (opaque centre, the ring at alpha 100) and a shadow grey in the centre.
class CarvingGame : public ::testing::Test {
protected:
    void build(const Marks& marks, const std::string& error = "3", bool write_marks = true)
    {
        const std::string dir = fixture.folder() + "/carve";
        fixture.picture("carve/original", 20, 20, 0xFF202020u);
        fixture.picture("carve/upper", 40, 40, wood);
        fixture.picture("carve/lower", 40, 40, 0xFF000000u);
        std::string instruments;
        for (std::size_t n = 0; n < marks.size(); ++n) {
            ImageLib::Image picture(20, 20);
            for (const math::Point2i& at : marks[n])
                picture.Row(at.y())[at.x()] = 0xFFFFFFFFu;
            picture.Row(0)[0] = 0x64FFFFFFu;  // alpha 100 is not a mark
            if (write_marks)
                fixture.picture("carve/instrument_" + std::to_string(n) + "_marks_orig", picture);
            ImageLib::Image mask(3, 3);
            ImageLib::Image shadow(3, 3);
            for (int i = 0; i < 9; ++i) {
                mask.bits[static_cast<std::size_t>(i)] = i == 4 ? 0xFF000000u : 0x64000000u;
                shadow.bits[static_cast<std::size_t>(i)] = i == 4 ? 0xFF808080u : 0xFFFFFFFFu;
            }
            fixture.picture("carve/Instrument_" + std::to_string(n) + "/mark_mask", mask);
            fixture.picture("carve/Instrument_" + std::to_string(n) + "/mark_shadow", shadow);
            instruments += "<instrument_" + std::to_string(n) + " cursor_shift=\"2;3\"/>";
        }
        const std::string xml = "<mini_games><carve graphics_dir=\"" + dir +
                                "\" layer_upper_relative_path=\"upper\" layer_lower_relative_path=\"lower\" "
                                "layers_pos=\"100;100\" original_pos=\"10;10\" error_dist_max=\"" +
                                error + "\"><instruments>" + instruments + "</instruments></carve></mini_games>";
        auto services = fixture.services();
        services.host_screen = host_screen;
        services.system_cursor_shown = [this] { return cursor_shown; };
        services.show_system_cursor = [this](bool show) {
            cursor_shown = show;
            ++cursor_changes;
        };
        game = make_carving(fixture.table(xml), "carve", services);
        ASSERT_TRUE(game);
        carving = dynamic_cast<Carving*>(game.get());
    }
    // A click at layer pixel (x, y).
    void stamp(int x, int y)
    {
        fixture.mouse = {100 + x, 100 + y};
        game->lbutton_down();
        game->lbutton_up();
    }
    void draw_frame()
    {
        Tulo::MemoryImage screen;
        screen.SetSize(200, 200);
        Tulo::Graphics g(&screen);
        game->draw(&g);
    }
    std::uint32_t upper(int x, int y) { return carving->upper_layer()->GetBits()[y * 40 + x]; }
    std::uint32_t shade(int x, int y)
    {
        return const_cast<Tulo::MemoryImage*>(carving->shadow_layer())->GetBits()[y * 40 + x];
    }

    minigames::testing::GameFixture fixture;
    screens::Screen* host_screen = nullptr;
    bool cursor_shown = true;  // before the game, which shows the cursor as it goes
    int cursor_changes = 0;
    std::unique_ptr<corvel::MiniGameBase> game;
    Carving* carving = nullptr;
};

TEST_F(CarvingGame, MarksAreTheExamplesStrongPixelsColumnByColumn)
{
    build({{{10, 10}, {5, 12}, {5, 5}}, {}});
    EXPECT_EQ(carving->marks(0), (std::vector<math::Point2i>{{5, 5}, {5, 12}, {10, 10}}));
    EXPECT_TRUE(carving->marks(1).empty());
    EXPECT_EQ(carving->selected_instrument(), 0u);
}

TEST_F(CarvingGame, TheToleranceBoxIsHalfOpen)
{
    // The mark (5, 5) scales to (10, 10); error 3 accepts 7 .. 12 in x and y.
    const struct { int x, y; bool complete; } cases[] = {
        {6, 10, false}, {7, 10, true}, {12, 10, true}, {13, 10, false}, {10, 7, true}, {10, 12, true}, {10, 13, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        build({{{5, 5}}});
        EXPECT_FALSE(game->is_complete());
        stamp(c.x, c.y);
        EXPECT_EQ(game->is_complete(), c.complete);
        stamp(10, 10);  // one stamp too many
        EXPECT_FALSE(game->is_complete());
    }
}

TEST_F(CarvingGame, EveryMarkNeedsAStampOfItsOwn)
{
    build({{{5, 5}, {6, 5}}});
    stamp(11, 10);  // near both marks
    stamp(30, 30);  // near neither
    EXPECT_EQ(carving->stamp_count(0), 2u);
    EXPECT_FALSE(game->is_complete());

    build({{{5, 5}, {6, 5}}});
    stamp(11, 10);
    stamp(13, 10);  // near the second mark only: the first must take (11, 10)
    EXPECT_TRUE(game->is_complete());
}

TEST_F(CarvingGame, StampsCountPerInstrumentAndPixel)
{
    build({{{5, 5}}, {{5, 5}}});
    stamp(10, 10);
    stamp(10, 10);
    EXPECT_EQ(carving->stamp_count(0), 1u);
    EXPECT_EQ(fixture.actions_23, 1);
    EXPECT_FALSE(game->is_complete());  // instrument 1 has no stamp yet
    carving->select_instrument(1);
    stamp(10, 10);
    EXPECT_EQ(carving->stamp_count(1), 1u);
    EXPECT_TRUE(game->is_complete());
    carving->select_instrument(2);  // no such instrument: clicks do nothing
    stamp(20, 20);
    EXPECT_EQ(fixture.actions_23, 2);
}

// A surface can no longer be finished once some stamp finds no mark of its own within the
// tolerance boxes of its instrument's marks (the boxes as completion draws them).
TEST_F(CarvingGame, AStrayOrSurplusStampMeansTheSurfaceCannotBeFinished)
{
    // The marks (5, 5) and (10, 5) scale to (10, 10) and (20, 10); error 3 takes 7 .. 12 around each.
    const struct {
        const char* what;
        std::vector<math::Point2i> stamps;
        bool lost;
    } cases[] = {
        {"nothing yet", {}, false},
        {"near the marks", {{7, 12}, {22, 8}}, false},
        {"both near one mark, as many as the marks", {{10, 10}, {11, 10}}, true},
        {"just past a box", {{13, 10}}, true},
        {"between the marks", {{15, 10}}, true},
        {"a third stamp", {{10, 10}, {20, 10}, {19, 11}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build({{{5, 5}, {10, 5}}});
        for (const math::Point2i& at : c.stamps)
            stamp(at.x(), at.y());
        EXPECT_EQ(carving->cannot_be_finished(), c.lost);
    }
}

// Starting again takes back every stamp and the carving they made; the instrument stays.
TEST_F(CarvingGame, StartingAgainLeavesTheSurfaceAsItWasMade)
{
    build({{{5, 5}}, {{5, 5}}});
    carving->select_instrument(1);
    stamp(30, 30);
    ASSERT_TRUE(carving->cannot_be_finished());
    ASSERT_NE(upper(30, 30), wood);
    carving->start_again();
    EXPECT_FALSE(carving->cannot_be_finished());
    EXPECT_EQ(carving->stamp_count(1), 0u);
    EXPECT_EQ(upper(30, 30), wood);
    EXPECT_EQ(shade(30, 30), 0xFFFFFFFFu);
    EXPECT_EQ(carving->selected_instrument(), 1u);
    stamp(10, 10);
    carving->select_instrument(0);
    stamp(10, 10);
    EXPECT_TRUE(game->is_complete());
}

TEST_F(CarvingGame, AStampCarvesTheUpperLayerAndShadesTheShadowLayer)
{
    build({{{5, 5}}});
    stamp(10, 10);
    EXPECT_EQ(upper(10, 10), wood & 0x00FFFFFFu);            // opaque mask: fully transparent
    EXPECT_EQ(upper(9, 11), (wood & 0x00FFFFFFu) | (155u << 24));  // alpha 100 in the mask thins it
    EXPECT_EQ(upper(12, 10), wood);
    EXPECT_EQ(shade(10, 10), 0xFF808080u);
    EXPECT_EQ(shade(9, 9), 0xFFFFFFFFu);  // a lighter shadow changes nothing

    stamp(10, 11);  // a second stamp never makes a pixel more opaque
    EXPECT_EQ(upper(10, 10), wood & 0x00FFFFFFu);
    EXPECT_EQ(upper(10, 11), wood & 0x00FFFFFFu);
}

TEST_F(CarvingGame, AStampAtTheEdgeCarvesOnlyInsideAndClicksOutsideDoNothing)
{
    build({{{5, 5}}});
    stamp(0, 0);
    EXPECT_EQ(upper(0, 0), wood & 0x00FFFFFFu);
    EXPECT_EQ(upper(1, 1), (wood & 0x00FFFFFFu) | (155u << 24));
    stamp(-1, 5);
    stamp(40, 5);
    EXPECT_EQ(carving->stamp_count(0), 1u);
    EXPECT_EQ(fixture.actions_23, 1);
}

TEST_F(CarvingGame, TheSystemCursorIsHiddenOnlyOverTheSurface)
{
    build({{{5, 5}}});
    fixture.mouse = {120, 120};
    draw_frame();
    EXPECT_FALSE(cursor_shown);
    draw_frame();
    EXPECT_EQ(cursor_changes, 1);
    fixture.mouse = {20, 20};
    draw_frame();
    EXPECT_TRUE(cursor_shown);
    fixture.mouse = {120, 120};
    draw_frame();
    EXPECT_FALSE(cursor_shown);
    game.reset();
    EXPECT_TRUE(cursor_shown);
    EXPECT_EQ(cursor_changes, 4);
}

TEST_F(CarvingGame, TheSystemCursorStaysShownWhileAnotherScreenCoversTheHost)
{
    screens::ScreenSystem system;
    screens::Screen host(&system);
    screens::Screen box(&system);
    system.request_push_screen(&host);
    system.tick();
    host_screen = &host;
    build({{{5, 5}}});
    fixture.mouse = {120, 120};
    draw_frame();
    EXPECT_FALSE(cursor_shown);
    system.request_push_modal_screen(&box);
    system.tick();
    draw_frame();
    EXPECT_TRUE(cursor_shown);
    game.reset();  // before the screens go
}

TEST_F(CarvingGame, MissingMarksAreReportedAndAGameWithoutInstrumentsIsComplete)
{
    build({});
    EXPECT_TRUE(game->is_complete());
    kovra::testing::LogCapture log;
    build({{{5, 5}}}, "3", false);
    EXPECT_EQ(log.expectations("Could not load: " + fixture.folder() + "/carve/instrument_0_marks_orig"), 1)
        << log.text();
    EXPECT_TRUE(carving->marks(0).empty());
    EXPECT_TRUE(game->is_complete());
    stamp(10, 10);  // any stamp with a markless instrument can never be matched
    EXPECT_FALSE(game->is_complete());
}

TEST(RectIndex, FindsWhatMeetsABoxAmongRectanglesOfAnySize)
{
    RectIndex index;
    index.insert({0, 0, 1, 1}, 0);
    index.insert({5, 5, 15, 8}, 1);  // wide
    index.insert({20, 0, 21, 30}, 2);  // tall
    index.insert({7, 9, 8, 10}, 3);
    const auto ids = [&](math::Rect2i box) {
        std::vector<int> found;
        for (const auto& entry : index.query(box))
            found.push_back(entry.id);
        return found;
    };
    EXPECT_EQ(index.size(), 4u);
    EXPECT_EQ(ids({0, 0, 1, 1}), std::vector<int>{0});
    EXPECT_EQ(ids({1, 1, 5, 5}), std::vector<int>{});  // touching is not meeting
    EXPECT_EQ(ids({14, 7, 16, 9}), std::vector<int>{1});  // reached from a row above and a left far off
    EXPECT_EQ(ids({19, 25, 25, 26}), std::vector<int>{2});
    EXPECT_EQ(ids({0, 0, 30, 30}), (std::vector<int>{0, 2, 1, 3}));
}

TEST(MaximumMatching, MatchesThroughAugmentingPaths)
{
    // Marks 0, 1 and stamps 2, 3: mark 0 meets both stamps, mark 1 only stamp 2.
    const int n = 4;
    std::vector<bool> joined(n * n, false);
    const auto join = [&](int a, int b) { joined[a * n + b] = joined[b * n + a] = true; };
    join(0, 2);
    join(0, 3);
    join(1, 2);
    const MaximumMatching full(joined, n);
    EXPECT_EQ(full.matched_pairs(), 2);
    EXPECT_EQ(full.partner(1), 2);
    EXPECT_EQ(full.partner(0), 3);

    std::vector<bool> star(n * n, false);
    star[0 * n + 2] = star[2 * n + 0] = star[1 * n + 2] = star[2 * n + 1] = true;
    EXPECT_EQ(MaximumMatching(star, n).matched_pairs(), 1);
}

}  // namespace
}  // namespace kovra::carving
