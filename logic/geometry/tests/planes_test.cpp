/*
 * Checks how level windows and scrolling planes convert points, are found by index, are built from
 * sizes, scroll and are stored. Both have a position and dimensions, and a local point is the
 * global point minus the position. Scrolling tests go through a list in which the first plane sets
 * the pace and the others follow in proportion. The plane record and the window list are compared
 * with bytes built by hand as well as read back, so the same mistake in writer and reader would
 * still show. Damaged lists must fail the stream and leave the list empty.
 */
#include "logic/geometry/planes.h"

#include "base/exception.h"
#include "base/objects/factory.h"
#include "base/io/mem_buf.h"
#include "logic/geometry/level_windows.h"
#include "logic/settings/game_rule_config.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace kovra::game::logic {
namespace {

using math::Point2f;

// Puts each plane at y = 7, which is neither zero nor a screen edge, so a scroll that touched y
// would show in the position checks.
Planes planes_at(std::initializer_list<std::pair<float, float>> x_and_width)
{
    Planes planes;
    for (auto [x, w] : x_and_width)
        planes.push_back(std::make_shared<Plane>(Point2f{x, 7}, Point2f{w, 768}));
    return planes;
}

TEST(LevelWindow, ConversionsAndEdgesIncluded)
{
    // This window spans x 100 to 300 and y 50 to 150, the far edges being position plus
    // dimensions. Both corners count as inside, while 300.01 and 150.5 fall just past them.
    const LevelWindow w{{100, 50}, {200, 100}};
    EXPECT_EQ(w.to_local({150, 60}), Point2f(50, 10));
    EXPECT_EQ(w.to_global({50, 10}), Point2f(150, 60));
    const struct {
        Point2f p;
        bool inside;
    } cases[] = {{{100, 50}, true}, {{300, 150}, true}, {{300.01f, 100}, false}, {{99.9f, 100}, false},
                 {{200, 150.5f}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(w.contains(c.p), c.inside) << c.p.x() << "," << c.p.y();
}

TEST(LevelWindow, WindowIndexAtTakesTheFirstThatContains)
{
    // The windows meet at x = 512. Since edges are included, that point lies in both, and the
    // lower index must win; 513 lies in the second alone.
    const LevelWindows two{{{0, 0}, {512, 768}}, {{512, 0}, {512, 768}}};
    const struct {
        Point2f p;
        std::int32_t index;
    } cases[] = {{{10, 10}, 0}, {{512, 10}, 0}, {{513, 10}, 1}, {{1024, 768}, 1}, {{1025, 0}, -1}, {{-1, 0}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(window_index_at(two, c.p), c.index) << c.p.x();
    // An empty list gives the same -1 as a point outside all windows.
    EXPECT_EQ(window_index_at({}, {0, 0}), -1);
}

TEST(Plane, ConversionsAndLookup)
{
    // The first plane starts at (-100, 7), so the global point (50, 20) becomes (50 + 100, 20 - 7)
    // = (150, 13).
    const Planes planes = planes_at({{-100, 1536}, {0, 1024}});
    EXPECT_EQ(planes[0]->to_local({50, 20}), Point2f(150, 13));
    EXPECT_EQ(planes[0]->to_global({150, 13}), Point2f(50, 20));
    EXPECT_EQ(plane_by_index(planes, 1), planes[1].get());
    EXPECT_EQ(plane_by_index(planes, 2), nullptr);
    // The largest unsigned index, which is what -1 becomes when converted, must be refused like
    // the index just past the end.
    EXPECT_EQ(plane_by_index(planes, 0xFFFFFFFFu), nullptr);
}

TEST(Plane, IndexesFromLevelDataAreCheckedAndNameTheLevel)
{
    const Planes planes = planes_at({{0, 1024}, {0, 1280}});
    EXPECT_EQ(&level_plane(planes, 1, "levels/mill.xml"), planes[1].get());
    // One index below zero, one equal to the list size and one far beyond it.
    for (std::int64_t bad : {std::int64_t{-1}, std::int64_t{2}, std::int64_t{std::numeric_limits<std::int32_t>::max()}}) {
        // A try block rather than a plain throw check, because the text of the exception is tested
        // too: it has to name the level file whose index is bad.
        try {
            (void)level_plane(planes, bad, "levels/mill.xml");
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find("levels/mill.xml"), std::string::npos) << e.what();
        }
    }
    const LevelWindows windows{{{0, 0}, {1024, 768}}};
    // Comparing addresses shows that the result refers to the element in the list and not to a
    // copy.
    EXPECT_EQ(&level_window(windows, 0, "levels/mill.xml"), &windows[0]);
    try {
        (void)level_window(windows, 1, "levels/mill.xml");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("levels/mill.xml"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("window index 1"), std::string::npos) << e.what();
    }
}

TEST(Plane, MadeCentredOnTheScreen)
{
    const std::array<math::Point2i, 2> sizes{math::Point2i{1536, 768}, math::Point2i{1024, 600}};
    // Half the difference between screen and plane is the position: (1024 - 1536) / 2 = -256 for
    // the wide plane and (768 - 600) / 2 = 84 for the low one. A plane larger than the screen
    // therefore starts at a negative coordinate.
    const Planes planes = make_planes(sizes, 1024, 768);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_EQ(planes[0]->position(), Point2f(-256, 0));
    EXPECT_EQ(planes[1]->position(), Point2f(0, 84));
    EXPECT_EQ(planes[1]->dimensions(), Point2f(1024, 600));

    // The rectangle holds two corners, while a window holds a corner and a size: 110 - 10 = 100
    // wide and 70 - 20 = 50 high.
    const std::array<math::Rect2<int>, 1> rects{math::Rect2<int>{10, 20, 110, 70}};
    const LevelWindows windows = make_windows(rects);
    EXPECT_EQ(windows[0], (LevelWindow{{10, 20}, {100, 50}}));
}

TEST(Plane, ScrollKeepsTheScreenCovered)
{
    // A positive dx moves the planes left. The first plane may go no further than 1024 - 1536 =
    // -512, and no further right than 0.
    const struct {
        float x, dx, expected_x;
    } cases[] = {
        {0, 100, -100},   // scrolls
        {0, 1000, -512},  // stops where the right edge meets the screen's
        {0, -50, 0},      // never leaves the left edge uncovered
        {-300, 100, -400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // The second plane starts at half the first one's offset, which keeps the two in step at
        // both ends of the scroll.
        const Planes planes = planes_at({{c.x, 1536}, {c.x * 0.5f, 1280}, {0, 1024}});
        scroll_planes(planes, c.dx, 1024);
        // The distance really moved after the limits are applied, not dx. In the second row 1000
        // is asked for but 512 is moved, so the second plane moves 256 and ends at -256, exactly
        // its own limit of 1024 - 1280.
        const float shift = c.x - c.expected_x;
        EXPECT_EQ(planes[0]->position(), Point2f(c.expected_x, 7));
        EXPECT_EQ(planes[1]->position(), Point2f(c.x * 0.5f - shift * 0.5f, 7));  // (1280 - 1024) / (1536 - 1024)
        EXPECT_EQ(planes[2]->position(), Point2f(0, 7));                          // as wide as the screen
    }
}

TEST(Plane, ScrollDoesNothingWhenTheFirstPlaneIsScreenWide)
{
    // The first plane has no room to scroll, and its spare width of 0 could not serve as the
    // divisor for the others' share. The second plane stays at -10 although it is wide enough to
    // move.
    const Planes planes = planes_at({{0, 1024}, {-10, 1536}});
    scroll_planes(planes, 100, 1024);
    EXPECT_EQ(planes[0]->position(), Point2f(0, 7));
    EXPECT_EQ(planes[1]->position(), Point2f(-10, 7));
    scroll_planes({}, 100, 1024);  // no plane: nothing happens
}

TEST(Plane, ScrollUsesTheConfiguredScreenWidth)
{
    (void)screen_lx.load();  // the store's value, or the default 1024 when the key is missing
    const float screen = static_cast<float>(screen_lx.value());
    // Making the plane 512 wider than the configured screen puts the limit at -512 whatever the
    // setting holds, and a dx of 1000 is sure to reach it.
    const Planes planes = planes_at({{0, screen + 512}});
    scroll_planes(planes, 1000);
    EXPECT_EQ(planes[0]->position(), Point2f(-512, 7));
}

TEST(Plane, RecordRoundTrip)
{
    const Plane plane({-12.5f, 3}, {1536, 768});
    testing::BytesOut out;
    plane.save(out.stream());
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).f32(-12.5f).f32(3).f32(1536).f32(768).str());
    // The version byte is 9 here instead of the 0 that save writes: reading must accept it and
    // still find the fields after it.
    testing::BytesIn in(testing::Bytes().u8(9).f32(-12.5f).f32(3).f32(1536).f32(768).str());
    Plane read;
    read.load(in.stream());
    EXPECT_EQ(read.position(), plane.position());
    EXPECT_EQ(read.dimensions(), plane.dimensions());
}

// The plane list inside an object's record, as the game keeps it.
struct PlanesHolder : io::Object {
    Planes planes;
    void save(io::OStream& out) const override { save_planes(out, planes); }
    void load(io::IStream& in) override { load_planes(in, planes); }
};
const Factory<PlanesHolder, 3> planes_holder_factory("class kovra::game::logic::test::PlanesHolder");

TEST(Plane, ListRoundTripSharesPlanes)
{
    const auto shared = std::make_shared<Plane>(Point2f{-256, 0}, Point2f{1536, 768});
    PlanesHolder holder;
    // The same plane stands first and third, so the record has to keep the identity of planes and
    // not just their values.
    holder.planes = {shared, std::make_shared<Plane>(Point2f{0, 0}, Point2f{1024, 768}), shared};

    io::MemBuf buffer;
    io::OStream out(&buffer);
    // The header goes before the object and is read back in the same order below.
    out.write_header();
    out.write_object(&holder);
    ASSERT_TRUE(out);

    io::IStream in(&buffer);
    // Reading uses the buffer just written, so it has to start again from the beginning.
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    const std::unique_ptr<PlanesHolder> read_holder(in.read_object<PlanesHolder>());
    ASSERT_TRUE(in);
    // Asserted, not expected, because the next lines dereference the holder; the size and each
    // entry are guarded the same way.
    ASSERT_NE(read_holder, nullptr);
    const Planes& read = read_holder->planes;
    ASSERT_EQ(read.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(read[i], nullptr);
        EXPECT_EQ(read[i]->position(), holder.planes[i]->position()) << i;
        EXPECT_EQ(read[i]->dimensions(), holder.planes[i]->dimensions()) << i;
    }
    EXPECT_EQ(read[0], read[2]);  // two references to one plane: one shared plane
    EXPECT_NE(read[0], read[1]);
}

TEST(Plane, DamagedListCountFailsTheStream)
{
    // Only eight bytes follow the count, so neither the near-maximum value nor the modest 1000 can
    // be met.
    for (std::uint32_t count : {0xFFFFFFF0u, 1000u}) {
        testing::BytesIn in(testing::Bytes().u8(0).u32(count).u32(0).u32(0).str());
        // Starting with one plane shows that a failed load also drops what the list held before.
        Planes read = planes_at({{5, 5}});
        load_planes(in.stream(), read);
        EXPECT_FALSE(in.stream()) << count;
        EXPECT_TRUE(read.empty()) << count;
    }
}

TEST(LevelWindow, ListRoundTrip)
{
    // The width of 512.5 would not survive being stored as an integer.
    const LevelWindows windows{{{0, 0}, {512, 768}}, {{512, 0}, {512.5f, 768}}};
    testing::BytesOut out;
    save_windows(out.stream(), windows);
    testing::Bytes expected;
    // The list has its own version byte and count, and each window adds a version byte and four
    // floats: 5 + 2 * 17 = 39 bytes.
    expected.u8(0).u32(2);
    for (const auto& w : windows)
        expected.u8(0).f32(w.position.x()).f32(w.position.y()).f32(w.dimensions.x()).f32(w.dimensions.y());
    EXPECT_EQ(out.bytes(), expected.str());

    testing::BytesIn in(out.bytes());
    // The window already in the list must be replaced, not kept in front of the loaded ones.
    LevelWindows read{{{1, 1}, {1, 1}}};
    load_windows(in.stream(), read);
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(read, windows);

    // The large-count escape: 0xFFFFFFFE, then the real count.
    testing::Bytes escaped;
    escaped.u8(0).u32(0xFFFFFFFEu).u32(1).u8(0).f32(1).f32(2).f32(3).f32(4);
    testing::BytesIn escaped_in(escaped.str());
    load_windows(escaped_in.stream(), read);
    EXPECT_TRUE(escaped_in.stream());
    EXPECT_EQ(read, (LevelWindows{{{1, 2}, {3, 4}}}));
}

TEST(LevelWindow, DamagedListsFailWithoutReservingTheClaimedCount)
{
    // The first count is taken as it stands, while the second goes through the escape value. The
    // third claims three windows but holds one whole record, and even that one must not be kept.
    const struct {
        const char* what;
        std::string bytes;
        std::size_t kept;
    } cases[] = {
        {"huge count", testing::Bytes().u8(0).u32(0xFFFFFFF0u).str(), 0},
        {"huge escaped count", testing::Bytes().u8(0).u32(0xFFFFFFFEu).u32(0xFFFFFFFDu).str(), 0},
        {"count beyond the bytes", testing::Bytes().u8(0).u32(3).u8(0).f32(1).f32(2).f32(3).f32(4).str(), 0},
        {"no count", testing::Bytes().u8(0).str(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::BytesIn in(c.bytes);
        LevelWindows read{{{1, 1}, {1, 1}}};
        load_windows(in.stream(), read);
        EXPECT_FALSE(in.stream());
        EXPECT_EQ(read.size(), c.kept);
    }
}

}  // namespace
}  // namespace kovra::game::logic
