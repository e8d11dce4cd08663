/*
 * Checks how HitMapLayers files shared objects into one map per window and plane. The tests feed
 * it through update() and then look from two sides: entry_of() gives the record kept for an
 * object's address, while found() queries a single map and turns the weak pointers it yields into
 * names. The two can disagree, because an entry outlives the object it points to. Each test builds
 * its own Layers, so nothing carries over between them.
 */
#include "logic/geometry/hit_map_layers.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

struct Thing {
    std::string name;
};
using Layers = HitMapLayers<Thing>;

// Expired entries are skipped, so an empty result means either that no entry matched or that the
// matching objects are gone.
std::vector<std::string> found(const Layers& layers, std::size_t window, std::size_t plane, math::Rect2f q)
{
    std::vector<std::string> names;
    layers.map(window, plane).query(q, [&](const std::weak_ptr<Thing>& v) {
        if (const auto thing = v.lock())
            names.push_back(thing->name);
    });
    return names;
}

// Wider than any box entered in these tests, whose coordinates stay within 0 to 40, so querying
// with it lists a whole map.
const math::Rect2f everywhere{-1000, -1000, 1000, 1000};

TEST(HitMapLayers, EntersOnlyBoxesWithAreaAtValidIndices)
{
    const auto thing = std::make_shared<Thing>(Thing{"a"});
    // The NaN row matters because every ordered comparison with NaN is false: a test for "right <=
    // left" would let that box through, while one for "right > left" turns it away.
    const struct {
        const char* what;
        std::int32_t window, plane;
        math::Rect2f box;
        bool entered;
    } cases[] = {
        {"ordinary", 0, 0, {0, 0, 10, 10}, true},
        {"zero width", 0, 0, {5, 0, 5, 10}, false},
        {"zero height", 0, 0, {0, 5, 10, 5}, false},
        {"inverted", 0, 0, {10, 10, 0, 0}, false},
        {"no plane", 0, -1, {0, 0, 10, 10}, false},
        {"no window", -1, 0, {0, 0, 10, 10}, false},
        {"NaN box", 0, 0, {0, 0, std::numeric_limits<float>::quiet_NaN(), 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layers layers;
        layers.update(thing, c.window, c.plane, c.box);
        EXPECT_EQ(layers.entry_of(thing.get()) != nullptr, c.entered);
        // A refused box must not create slots either, hence a fresh Layers per case and a count of
        // 0.
        EXPECT_EQ(layers.window_count(), c.entered ? 1u : 0u);
    }
}

TEST(HitMapLayers, PlaneSlotsGrowEachWithItsOwnMap)
{
    Layers layers;
    const auto far = std::make_shared<Thing>(Thing{"far"});
    const auto near = std::make_shared<Thing>(Thing{"near"});
    const auto other = std::make_shared<Thing>(Thing{"other"});
    // Starting at plane 2 forces the slots below it into being: the count becomes highest index +
    // 1, here 3.
    layers.update(far, 0, 2, {0, 0, 10, 10});
    ASSERT_EQ(layers.window_count(), 1u);
    ASSERT_EQ(layers.plane_count(0), 3u);
    layers.update(near, 0, 0, {0, 0, 10, 10});
    layers.update(other, 2, 1, {0, 0, 10, 10});
    EXPECT_EQ(layers.window_count(), 3u);
    EXPECT_EQ(layers.plane_count(1), 0u);  // a window between gets no planes
    EXPECT_EQ(layers.plane_count(2), 2u);
    EXPECT_EQ(found(layers, 0, 0, everywhere), std::vector<std::string>{"near"});
    EXPECT_TRUE(found(layers, 0, 1, everywhere).empty());
    EXPECT_EQ(found(layers, 0, 2, everywhere), std::vector<std::string>{"far"});
    EXPECT_EQ(found(layers, 2, 1, everywhere), std::vector<std::string>{"other"});
}

TEST(HitMapLayers, StillObjectIsNotTouchedAndChangedOneIsEnteredAnew)
{
    Layers layers;
    const auto thing = std::make_shared<Thing>(Thing{"a"});
    layers.update(thing, 0, 0, {0, 0, 10, 10});
    const auto first = layers.entry_of(thing.get())->record;
    layers.update(thing, 0, 0, {0, 0, 10, 10});
    EXPECT_EQ(layers.entry_of(thing.get())->record, first);  // the same record: nothing erased
    EXPECT_EQ(layers.map(0, 0).buckets().at(16.0f).entries.size(), 1u);

    // The moves build on each other: the second changes only the height, the third only the plane.
    // Each hit is a single point; (25, 35), for example, lies below the earlier bottom edge of 10,
    // so it is found only if the taller box was really entered.
    const struct {
        const char* what;
        std::int32_t window, plane;
        math::Rect2f box;
        math::Rect2f hit;
    } moves[] = {
        {"moved", 0, 0, {20, 0, 30, 10}, {25, 5, 25, 5}},
        {"grown", 0, 0, {20, 0, 30, 40}, {25, 35, 25, 35}},
        {"other plane", 0, 1, {20, 0, 30, 40}, {25, 35, 25, 35}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        layers.update(thing, m.window, m.plane, m.box);
        const auto* entry = layers.entry_of(thing.get());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->plane_index, m.plane);
        EXPECT_EQ(found(layers, m.window, m.plane, m.hit), std::vector<std::string>{"a"});
        // Summed over all planes of window 0, since an entry left behind in plane 0 by the last
        // move would make this 2.
        std::size_t everywhere_count = 0;
        for (std::size_t p = 0; p < layers.plane_count(0); ++p)
            everywhere_count += found(layers, 0, p, everywhere).size();
        EXPECT_EQ(everywhere_count, 1u);  // the old entry is gone
    }

    // Losing its box removes the entry altogether.
    layers.update(thing, 0, 1, {});
    EXPECT_EQ(layers.entry_of(thing.get()), nullptr);
    EXPECT_TRUE(found(layers, 0, 1, everywhere).empty());
}

TEST(HitMapLayers, RecordOfGoneObjectIsReplacedByNewObjectAtSameAddress)
{
    // Two lifetimes of an object at one address: shared pointers that alias one Thing but own
    // separate blocks, so the first can end while the address stays.
    Thing shared_address{"reborn"};
    Layers layers;
    auto first_owner = std::make_shared<int>(1);
    // The temporary pointer dies with this statement, leaving first_owner as the sole owner of the
    // control block.
    layers.update(std::shared_ptr<Thing>(first_owner, &shared_address), 0, 0, {0, 0, 10, 10});
    EXPECT_EQ(found(layers, 0, 0, everywhere), std::vector<std::string>{"reborn"});
    first_owner.reset();
    EXPECT_TRUE(found(layers, 0, 0, everywhere).empty());  // the entry stays but finds nothing

    const auto second_owner = std::make_shared<int>(2);
    const std::shared_ptr<Thing> again(second_owner, &shared_address);
    layers.update(again, 0, 0, {0, 0, 10, 10});  // same box, window and plane: still re-entered
    // Had update() compared only address, box and indices, the expired weak pointer would have
    // stayed and this query would come back empty.
    EXPECT_EQ(found(layers, 0, 0, everywhere), std::vector<std::string>{"reborn"});
}

TEST(HitMapLayers, ResetEmptiesEverything)
{
    Layers layers;
    const auto thing = std::make_shared<Thing>(Thing{"a"});
    // Index 1 in both directions also creates filler slots, which reset() has to drop along with
    // the used one.
    layers.update(thing, 1, 1, {0, 0, 10, 10});
    layers.reset();
    EXPECT_EQ(layers.window_count(), 0u);
    EXPECT_EQ(layers.entry_of(thing.get()), nullptr);
}

}  // namespace
}  // namespace kovra::game::logic
