/*
 * These tests check a list of rectangles that AddToRectList keeps small by merging. A new
 * rectangle joins those it overlaps or lies close to on both axes, and the joined box may take in
 * others in turn. Once the list would pass its cap, everything becomes one bounding box. The first
 * test uses hand-made cases, the second checks the general rules on a larger set: no two boxes
 * overlap, and each added rectangle lies within one of them.
 */
#include "framework/image/rect_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

using Tulo::Rect;

namespace Tulo {
// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of Rect
// for failures to print readable numbers.
void PrintTo(const Rect& r, std::ostream* out)
{
    *out << '{' << r.x << ", " << r.y << ", " << r.width << ", " << r.height << '}';
}
}  // namespace Tulo

namespace {

bool ByPosition(const Rect& a, const Rect& b)
{
    // Top first, then left. Two boxes in the list cannot share a corner, as they would overlap and
    // merge, so position alone settles the order.
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

}  // namespace

TEST(RectList, MergesOnlyWhatMeetsOrNearlyTouches)
{
    // The gap is measured between edges: from 10 to 18 is 8 and merges, from 10 to 19 is 9 and
    // does not.
    constexpr int kNear = 8;
    // Three separate boxes are still allowed; the fourth turns the list into their common bounds,
    // here 210 by 310.
    constexpr std::size_t kCap = 3;
    // In the case of the merged box, the third rectangle overlaps the first and ends at y = 25, 5
    // above the second, which it also overlaps in x. All three become 50 by 40.
    const struct {
        const char* what;
        std::vector<Rect> added;
        std::vector<Rect> expect;  // by top, then left
    } cases[] = {
        {"far apart stay apart", {{0, 0, 10, 10}, {500, 400, 20, 20}}, {{0, 0, 10, 10}, {500, 400, 20, 20}}},
        {"overlapping merge", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"touching merge", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
        {"a gap of `near` merges", {{0, 0, 10, 10}, {18, 0, 10, 10}}, {{0, 0, 28, 10}}},
        {"a gap of one more does not", {{0, 0, 10, 10}, {19, 0, 10, 10}}, {{0, 0, 10, 10}, {19, 0, 10, 10}}},
        {"near on one axis only stays apart", {{0, 0, 10, 10}, {5, 100, 10, 10}}, {{0, 0, 10, 10}, {5, 100, 10, 10}}},
        {"a merged box takes what it reaches", {{0, 0, 10, 10}, {40, 30, 10, 10}, {5, 5, 40, 20}}, {{0, 0, 50, 40}}},
        {"one inside another", {{0, 0, 100, 100}, {10, 10, 5, 5}}, {{0, 0, 100, 100}}},
        {"empty adds nothing", {{0, 0, 10, 10}, {300, 300, 0, 10}, {400, 0, 10, 0}}, {{0, 0, 10, 10}}},
        {"at the cap the list stays",
         {{0, 0, 10, 10}, {100, 0, 10, 10}, {200, 0, 10, 10}},
         {{0, 0, 10, 10}, {100, 0, 10, 10}, {200, 0, 10, 10}}},
        {"past the cap one box", {{0, 0, 10, 10}, {100, 0, 10, 10}, {200, 0, 10, 10}, {0, 300, 10, 10}}, {{0, 0, 210, 310}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rect> list;
        for (const Rect& r : c.added)
            Tulo::AddToRectList(list, r, kNear, kCap);
        // Merging may leave the boxes in any order, so both sides are compared sorted.
        std::sort(list.begin(), list.end(), ByPosition);
        EXPECT_EQ(list, c.expect);
    }
}

TEST(RectList, TheListNeverOverlapsAndCoversAllAdded)
{
    // Rectangles strewn in a pattern that makes chains of merges in any order.
    std::vector<Rect> added;
    for (int i = 0; i < 40; ++i)
        added.push_back({(i * 137) % 900, (i * 251) % 700, 8 + (i * 7) % 50, 8 + (i * 11) % 40});
    std::vector<Rect> list;
    // The cap of 64 exceeds the 40 rectangles added, so the list cannot collapse into one box,
    // which would pass both checks below trivially.
    for (const Rect& r : added)
        Tulo::AddToRectList(list, r, 4, 64);
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const Rect common = Tulo::Intersect(list[i], list[j]);
            EXPECT_TRUE(common.width <= 0 || common.height <= 0) << i << ' ' << j;
        }
    // An intersection equal to r means a single box holds it whole, which is stricter than several
    // boxes covering it together.
    for (const Rect& r : added)
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const Rect& each) { return Tulo::Intersect(each, r) == r; }))
            << r.x << ',' << r.y;
}
