#include "logic/geometry/hit_map_point_collector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

struct CollectedThing {
    std::string name;
};
using Collector = PointHitCollector<CollectedThing>;

std::string names(const std::vector<std::weak_ptr<CollectedThing>>& objs)
{
    std::string text;
    for (const auto& obj : objs)
        text += obj.lock() ? obj.lock()->name : std::string("?");
    return text;
}

// One step of a visit: an object under the point (u) or near it (n), with its level.
struct Step {
    char kind;
    const char* name;
    std::uint32_t level;
};

TEST(PointHitCollector, OrdersByLevelAndDropsNearObjectsBehindTheBest)
{
    const struct {
        std::vector<Step> steps;
        std::string exact, near;  // results with and without exact
    } cases[] = {
        {{}, "", ""},
        {{{'n', "a", 1}, {'n', "b", 3}, {'n', "c", 2}}, "", "bca"},
        {{{'u', "a", 1}, {'u', "b", 2}, {'u', "c", 2}}, "b", "b"},  // a tie keeps the first
        {{{'u', "a", 5}, {'u', "b", 3}}, "a", "a"},
        // Near objects of the best one's level come before it; lower ones are dropped.
        {{{'n', "a", 2}, {'u', "x", 2}, {'n', "b", 1}, {'n', "c", 4}}, "x", "cax"},
        // Within one level the one added last comes first.
        {{{'n', "a", 3}, {'n', "b", 3}, {'n', "c", 3}}, "", "cba"},
        // Swap-removal: the last near object moves into the gap and is tested in turn.
        {{{'u', "x", 5}, {'n', "a", 1}, {'n', "b", 6}, {'n', "c", 0}, {'n', "d", 7}}, "x", "dbx"},
        {{{'u', "x", 5}, {'n', "a", 1}, {'n', "b", 5}, {'n', "c", 5}}, "x", "bcx"},  // c moved before b
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<CollectedThing>> keep;
        Collector exact(true), near(false);
        for (const Step& step : c.steps) {
            keep.push_back(std::make_shared<CollectedThing>(CollectedThing{step.name}));
            for (Collector* collector : {&exact, &near}) {
                if (step.kind == 'u')
                    collector->offer_under_point(keep.back(), step.level);
                else
                    collector->add_near(keep.back(), step.level);
            }
        }
        SCOPED_TRACE(c.near);
        EXPECT_EQ(names(exact.results()), c.exact);
        EXPECT_EQ(names(near.results()), c.near);
    }
}

TEST(PointHitCollector, GoneBestIsReplacedAndNotReported)
{
    Collector collector(false);
    auto high = std::make_shared<CollectedThing>(CollectedThing{"high"});
    const auto low = std::make_shared<CollectedThing>(CollectedThing{"low"});
    const auto near = std::make_shared<CollectedThing>(CollectedThing{"near"});
    collector.offer_under_point(high, 9);
    collector.add_near(near, 0);
    high.reset();
    EXPECT_EQ(collector.best(), nullptr);
    EXPECT_EQ(names(collector.results()), "near");  // no best: nothing is dropped
    collector.offer_under_point(low, 1);             // any level replaces a gone best
    EXPECT_EQ(collector.best(), low);
}

TEST(PointHitCollector, SearchBoxIsCentredSquare)
{
    const math::Rect2f box = hit_search_box({10, 20}, 5);
    EXPECT_EQ(box.left(), 7.5f);
    EXPECT_EQ(box.top(), 17.5f);
    EXPECT_EQ(box.right(), 12.5f);
    EXPECT_EQ(box.bottom(), 22.5f);
}

}  // namespace
}  // namespace kovra::game::logic
