/*
 * Checks a map that files boxes by height class, row and left edge and visits those overlapping a
 * query box. Small hand-made cases fix the filing, the strict overlap test and the visiting order.
 * Seeded random scenes then compare the map with two references: a plain scan, which settles which
 * boxes are found, and swept, which also settles their order. The visited helper collects the
 * values as the map reports them, and sorted is applied where order is not under test.
 */
#include "logic/geometry/hash_rangers_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kovra::game::lib {
namespace {

using Map = HashRangersMap<float, int>;
using Box = Map::Box;

// Keeps the order of the visits and any repeats, so comparing the whole list also catches a box
// reported twice.
std::vector<int> visited(const Map& map, Box q)
{
    std::vector<int> values;
    map.query(q, [&](int v) { values.push_back(v); });
    return values;
}

std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST(HashRangersMap, HeightClassIsFirstDoublingNotBelowHeight)
{
    // The class starts at the base and doubles until it is not below the height: from 0.5, a
    // height of 3 goes through 1 and 2 to 4. Heights at or below the base, zero and negative ones
    // included, stay at the base.
    const struct {
        float base, height, expect;
    } cases[] = {
        {1, 3, 4}, {1, 1, 1}, {1, 0.5f, 1}, {1, 0, 1}, {1, -2, 1}, {1, 4.01f, 8}, {1, 1024, 1024},
        {0.5f, 0.3f, 0.5f}, {0.5f, 3, 4},
        {1, std::numeric_limits<float>::infinity(), std::ldexp(1.0f, 127)},  // the largest class stops the doubling
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.base << " " << c.height);
        const Map map(c.base);
        EXPECT_EQ(map.size_class(c.height), c.expect);
    }
}

TEST(HashRangersMap, InsertFilesBoxUnderRowAndLeftOfItsHeightClass)
{
    Map map;
    map.insert({2.5f, 7.5f, 4, 10.5f}, 1);   // height 3: class 4, row 7
    map.insert({-3, -1.5f, 1, -1}, 2);       // height 0.5: class 1, row -1 (toward zero)
    map.insert({0, 0, 30, 1}, 3);            // height 1: class 1, row 0, wide
    ASSERT_EQ(map.buckets().size(), 2u);
    const auto& one = map.buckets().at(1.0f);
    const auto& four = map.buckets().at(4.0f);
    // The maxima belong to the bucket as a whole: both of these come from box 3, and box 2 does
    // not lower them.
    EXPECT_EQ(one.max_width, 30.0f);
    EXPECT_EQ(one.max_height, 1.0f);
    EXPECT_EQ(four.max_width, 1.5f);
    EXPECT_EQ(four.max_height, 3.0f);
    ASSERT_EQ(one.entries.size(), 2u);
    EXPECT_EQ(one.entries.begin()->first.row, -1);
    EXPECT_EQ(one.entries.begin()->first.left, -3.0f);
    EXPECT_EQ(std::next(one.entries.begin())->first.row, 0);
    ASSERT_EQ(four.entries.size(), 1u);
    // Row 7 is the top of 7.5 in cells of 1. Cells as high as the class, 4, would have given row
    // 1.
    EXPECT_EQ(four.entries.begin()->first.row, 7);
    EXPECT_EQ(four.entries.begin()->first.left, 2.5f);
}

TEST(HashRangersMap, QueryFindsOverlapsOnlyNotTouchingBoxes)
{
    Map map;
    map.insert({10, 10, 20, 20}, 1);
    const struct {
        Box q;
        bool found;
    } cases[] = {
        {{15, 15, 15, 15}, true},    // a point box inside
        {{10, 15, 10, 15}, false},   // the left edge: the test is strict on every side
        {{10.01f, 10.01f, 10.01f, 10.01f}, true},
        {{20, 15, 20, 15}, false},   // the right edge
        {{15, 20, 15, 20}, false},   // the bottom edge
        {{0, 0, 10, 10}, false},     // touches the corner
        {{0, 12, 10, 14}, false},    // touches the left side
        {{0, 12, 10.5f, 14}, true},  // reaches in
        {{19.9f, 19.9f, 30, 30}, true},
        {{5, 5, 25, 25}, true},      // around it
        {{30, 30, 40, 40}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.q.left() << "," << c.q.top() << "," << c.q.right() << "," << c.q.bottom());
        // An overlap needs each box to start strictly before the other ends, in x and in y. A
        // query without area can therefore match inside a box but not on its edge.
        EXPECT_EQ(visited(map, c.q), c.found ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST(HashRangersMap, VisitsByHeightClassThenRowThenLeftThenInsertion)
{
    Map map;
    map.insert({5, 0, 6, 3}, 1);     // class 4, row 0
    map.insert({3, 1, 4, 2}, 2);     // class 1, row 1
    map.insert({1, 1, 2, 2}, 3);     // class 1, row 1, further left
    map.insert({7, 0, 8, 0.5f}, 4);  // class 1, row 0
    map.insert({1, 1, 2, 2}, 5);     // the same key as 3: after it
    // Class 1 comes first: row 0 holds 4, row 1 holds 3 and 5 at left 1 and then 2 at left 3. Box
    // 1 was inserted first but waits for class 4.
    EXPECT_EQ(visited(map, {0, 0, 10, 10}), (std::vector<int>{4, 3, 5, 2, 1}));
}

TEST(HashRangersMap, EraseRemovesOnlyThatEntryAndKeepsMaxima)
{
    Map map;
    const auto wide = map.insert({0, 0, 50, 1}, 1);
    // This box equals the first one in everything but its value, so the erase has to go by
    // iterator and not by key.
    map.insert({0, 0, 50, 1}, 2);
    map.insert({60, 0, 61, 1}, 3);
    map.erase(wide);
    EXPECT_EQ(visited(map, {0, 0, 100, 1}), (std::vector<int>{2, 3}));
    EXPECT_EQ(map.buckets().at(1.0f).max_width, 50.0f);
    // The recorded width still lets a query far right of a wide box's left reach it.
    EXPECT_EQ(visited(map, {49, 0.5f, 49, 0.5f}), (std::vector<int>{2}));
}

// A seeded spread of boxes of many sizes and signs, every query checked against a plain scan.
TEST(HashRangersMap, AgreesWithLinearScanOverSpreadOfBoxes)
{
    // The generator is written out so that a seed gives the same boxes everywhere. Its unsigned
    // arithmetic wraps by definition, and the higher bits are used for the result.
    std::uint32_t state = 12345;
    const auto next = [&](float lo, float hi) {
        state = state * 214013u + 2531011u;
        return lo + (hi - lo) * static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
    };
    Map map;
    std::vector<std::pair<Box, int>> all;
    for (int i = 0; i < 400; ++i) {
        const float left = next(-200, 200), top = next(-200, 200);
        // About one box in ten is 40 to 120 wide, and height is drawn separately, so long thin
        // boxes occur beside small ones.
        const float w = next(0, 1) < 0.1f ? next(40, 120) : next(0.2f, 12);
        const float h = next(0, 1) < 0.1f ? next(40, 120) : next(0.2f, 12);
        const Box box{left, top, left + w, top + h};
        map.insert(box, i);
        all.emplace_back(box, i);
    }
    for (float y = -220; y <= 220; y += 7.5f) {
        for (float x = -220; x <= 220; x += 7.5f) {
            // Side 0 makes point queries.
            for (const float side : {0.0f, 5.0f, 33.0f}) {
                const Box q{x, y, x + side, y + side};
                std::vector<int> expect;
                for (const auto& [box, v] : all)
                    if (box.left() < q.right() && q.left() < box.right() && box.top() < q.bottom() &&
                        q.top() < box.bottom())
                        expect.push_back(v);
                // The scan finds boxes in insertion order and the map in key order, so both lists
                // are sorted first.
                ASSERT_EQ(sorted(visited(map, q)), sorted(expect)) << x << "," << y << " side " << side;
            }
        }
    }
}

TEST(HashRangersMap, ExtremeAndInvalidCoordinatesNeitherHangNorMatchFalsely)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Map map;
    map.insert({0, 0, 1, 1}, 1);
    // Comparisons with NaN are false, so this box matches no query, not even the one that spans
    // everything.
    map.insert({nan, 0, 1, 1}, 2);
    // 1e30f + 1 rounds back to 1e30f, so the box has no height. Its row is far beyond the 32-bit
    // range.
    map.insert({0, 1e30f, 1, 1e30f + 1}, 3);
    map.insert({-inf, -inf, inf, inf}, 4);
    EXPECT_EQ(sorted(visited(map, {0.5f, 0.5f, 0.5f, 0.5f})), (std::vector<int>{1, 4}));
    EXPECT_EQ(sorted(visited(map, {nan, nan, nan, nan})), std::vector<int>{});
    EXPECT_EQ(sorted(visited(map, {-inf, -inf, inf, inf})), (std::vector<int>{1, 3, 4}));
}

// The sweep of every bucket as the map's own description has it, over the public buckets: the
// reference the map's faster lookup must agree with, visit for visit.
std::vector<int> swept(const Map& map, Box q)
{
    // Converting a double outside the target range to an integer is undefined, so the row is
    // limited first. Double holds both 32-bit limits exactly. The negated comparison also sends
    // NaN to the lowest row.
    const auto row_of = [](float top, float cell) {
        const double row = std::trunc(static_cast<double>(top) / static_cast<double>(cell));
        if (!(row >= static_cast<double>(std::numeric_limits<std::int32_t>::min())))
            return std::numeric_limits<std::int32_t>::min();
        if (row > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(row);
    };
    // Puts NaN after all numbers and treats two NaNs as equal, which keeps the order consistent
    // where a plain < would not.
    const auto left_less = [](float a, float b) { return a < b || (!std::isnan(a) && std::isnan(b)); };
    std::vector<int> values;
    for (const auto& [size, bucket] : map.buckets()) {
        const auto& entries = bucket.entries;
        // No box in the bucket is wider than max_width, so one that starts left of xs ends before
        // the query begins.
        const float xs = q.left() - bucket.max_width;
        const std::int32_t last_row = row_of(q.bottom(), bucket.cell_size);
        // The same reasoning holds for rows: a box starting higher than max_height above the query
        // cannot reach it.
        auto it = entries.lower_bound(Map::Key{row_of(q.top() - bucket.max_height, bucket.cell_size), xs});
        while (it != entries.end()) {
            const auto [row, x] = it->first;
            if (row > last_row)
                break;
            if (left_less(x, xs)) {
                // Skips the boxes too far left in this row by searching for xs directly.
                it = entries.lower_bound(Map::Key{row, xs});
            } else if (x >= q.right()) {
                // There is no row after the greatest one, and adding 1 to it would overflow.
                if (row == std::numeric_limits<std::int32_t>::max())
                    break;
                // The rest of this row starts at or beyond the query's right edge, so the search
                // goes on in the next row.
                it = entries.lower_bound(Map::Key{row + 1, xs});
            } else {
                const auto& entry = (it++)->second;
                const Box b = entry.box;
                // The bucket maxima only narrow the candidates; a smaller box may still fall
                // short, so each one is tested in full.
                if (q.left() < b.right() && q.top() < b.bottom() && b.top() < q.bottom() && b.left() < q.right())
                    values.push_back(entry.value);
            }
        }
    }
    return values;
}

// Seeded scenes of boxes of every size and sign (a few inverted, huge or not a number), moved and
// removed between rounds; queries from points to the whole scene, each visit list compared in order.
// Sparse and dense scenes, so that the grid's short lists and its long ones are both read.
TEST(HashRangersMap, VisitsWhatTheSweepVisitsInItsOrder)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::uint32_t seed;
        int boxes;
    } scenes[] = {{1, 1500}, {77, 150}, {2024, 1500}, {31337, 5000}, {0xABCDEF, 1500}};
    for (const auto [seed, boxes] : scenes) {
        std::uint32_t state = seed;
        const auto next = [&](float lo, float hi) {
            // Keeps 24 bits, as many as a float's mantissa holds, so the division spreads them
            // over 0 to 1 without losing any.
            state = state * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777215.0f;
        };
        Map map;
        std::vector<std::pair<Map::iterator, Box>> entries;
        const auto random_box = [&]() -> Box {
            // One draw picks the sort of box through rising limits, so the order of the tests
            // below matters: below 0.01 inverted, to 0.015 infinite or NaN, to 0.02 very far down,
            // above 0.95 large.
            const float kind = next(0, 1);
            // Half of the boxes start at whole coordinates, which makes equal rows and lefts more
            // frequent.
            const float x = std::round(next(-300, 2300)) + (kind < 0.5f ? 0.0f : next(0, 1));
            const float y = std::round(next(-200, 900)) + (kind < 0.5f ? 0.0f : next(0, 1));
            if (kind < 0.01f)
                return {x, y, x + next(-40, 0), y + next(-40, 0)};  // inverted
            if (kind < 0.015f)
                return {kind < 0.012f ? nan : -inf, y, inf, y + 3};
            if (kind < 0.02f)
                return {x, 1e30f, x + 5, 1e30f};
            const bool large = kind > 0.95f;
            return {x, y, x + (large ? next(200, 1500) : next(0, 150)), y + (large ? next(100, 900) : next(0, 150))};
        };
        for (int i = 0; i < boxes; ++i)
            entries.emplace_back(map.insert(random_box(), i), Box{});
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 200; ++i) {  // some leave, some move (entered anew, as the hit map does)
                auto& e = entries[static_cast<std::size_t>(next(0, static_cast<float>(entries.size() - 1)))];
                // The value is read before the erase, which ends the iterator's validity. Reusing
                // it keeps the values unique in the scene.
                const int value = e.first->second.value;
                map.erase(e.first);
                e.first = map.insert(random_box(), value);
            }
            for (int i = 0; i < 600; ++i) {
                // The queries take turns between points, sides of 5, sides up to 200 and sides up
                // to 3000.
                const float side = i % 4 == 0 ? 0.0f : i % 4 == 1 ? 5.0f : i % 4 == 2 ? next(0, 200) : next(0, 3000);
                const float x = next(-400, 2400), y = next(-300, 1000);
                Box q{x, y, x + side, y + side};
                if (i % 97 == 0)
                    q = {x + side, y, x, y + side};  // inverted
                // At i = 0 both special cases apply and this one, coming later, wins.
                if (i % 89 == 0)
                    q = {-inf, -inf, inf, inf};
                SCOPED_TRACE(::testing::Message() << "seed " << seed << " round " << round << " query " << q.left() << ","
                                                  << q.top() << "," << q.right() << "," << q.bottom());
                // The lists are compared unsorted, since the order of visits is part of what the
                // map promises.
                ASSERT_EQ(visited(map, q), swept(map, q));
            }
        }
        const Map copy(map);  // a copy lists its own entries
        const Box q{100, 100, 105, 105};
        // The copy holds the same entries, so the sweep of the original gives the expected list.
        EXPECT_EQ(visited(copy, q), swept(map, q));
    }
}

TEST(HashRangersMap, NonPositiveBaseSizeFallsBackToOne)
{
    // Doubling a base of 0 would stay at 0 and never reach a height, so the map takes 1 instead,
    // and a height of 3 falls in class 4.
    const Map map(0.0f);
    EXPECT_EQ(map.base_size(), 1.0f);
    EXPECT_EQ(map.size_class(3), 4.0f);
}

}  // namespace
}  // namespace kovra::game::lib
