/*
 * Checks two helpers that go over the objects of a level: one lifts drawing levels above a given
 * one, the other finds an object by its name. Each test first fills a started level with named
 * objects at chosen drawing levels.
 */
#include "logic/objects/level_obj_lookups.h"

#include "base/testing/log_capture.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects/static_obj.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

std::shared_ptr<StaticObj> add_at_level(testing::LevelGame& level, const char* name, std::uint32_t drawing_level)
{
    auto obj = std::make_shared<StaticObj>();
    obj->set_name(BasicStrDup<char>(std::string(name)));
    obj->set_position(Position(0, -1, {0, 0}, drawing_level, 1));
    level.game.add_obj(obj);
    return obj;
}

TEST(LevelObjLookups, RaisingAboveALevelKeepsThatLevelAndMovesTheOnesAbove)
{
    testing::LevelGame level;
    level.start();
    std::vector<std::shared_ptr<StaticObj>> objs;
    for (std::uint32_t l : {2u, 3u, 4u, 5u})
        objs.push_back(add_at_level(level, ("obj" + std::to_string(l)).c_str(), l));

    // Opens a gap directly above level 3: 2 and 3 stay, 4 becomes 5 and 5 becomes 6, so the
    // objects keep their order.
    raise_levels_above(level.game, 3);

    std::vector<std::uint32_t> levels;
    for (const auto& obj : objs)
        levels.push_back(obj->position.level());
    EXPECT_EQ(levels, (std::vector<std::uint32_t>{2, 3, 5, 6}));
}

TEST(LevelObjLookups, ByNameGivesTheLastOfSeveralAndReportsEachFurtherMatch)
{
    testing::LevelGame level;
    level.start();
    add_at_level(level, "vase", 1);
    add_at_level(level, "cup", 2);
    auto later_vase = add_at_level(level, "vase", 3);

    kovra::testing::LogCapture log;
    // The search does not stop at the first vase. The second one finds a result already set, which
    // logs one failed expectation, and then replaces it.
    EXPECT_EQ(find_material_obj_by_name(level.game, "vase"), later_vase);
    EXPECT_EQ(log.expectations("!res"), 1);
    EXPECT_EQ(find_material_obj_by_name(level.game, "lamp"), nullptr);
}

}  // namespace
}  // namespace kovra::game::logic
