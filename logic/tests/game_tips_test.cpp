/*
 * Checks how Game::use_tip() trades its charge for a hint, on levels whose task list asks for
 * titles. A level starts with a full charge of 1.0, and a hint that finds an object spends it and
 * adds to the tips used. Besides the returned objects and the counters, two tests count the
 * matching actions posted since the level started.
 */
#include "base/config_store.h"
#include "base/testing/log_capture.h"
#include "logic/level_complete_check.h"
#include "logic/mission.h"
#include "logic/tests/game_fixture.h"
#include "logic/tests/titles_level.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::game::logic {
namespace {

using testing::TitlesLevel;

int count_posted(const TitlesLevel& titles, std::int32_t id)
{
    const auto ids = titles.level.posted_ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

TEST(GameTips, AFullChargeIsSpentOnAHintThatFindsSomething)
{
    TitlesLevel titles({"cup"}, 1);
    auto cup = titles.add("cup1", "cup");

    const auto hint = titles.level.game.use_tip();
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0], cup);
    EXPECT_EQ(titles.level.game.tips_used(), 1);
    EXPECT_EQ(titles.level.game.tip_charge(), 0.0f);
    EXPECT_EQ(count_posted(titles, 16), 1);

    titles.level.game.add_tip_charge(0.99f);
    EXPECT_TRUE(titles.level.game.use_tip().empty());  // not quite full
    EXPECT_EQ(count_posted(titles, 16), 1);
    // The refused call must not have spent anything: 0.99 + 0.7 is 1.69, held at 1.0, whereas a
    // lost charge would leave 0.7.
    titles.level.game.add_tip_charge(0.7f);
    EXPECT_EQ(titles.level.game.tip_charge(), 1.0f);  // capped
}

TEST(GameTips, NothingToPointAtKeepsTheCharge)
{
    TitlesLevel titles({"cup"}, 1);
    // The only object carries a title the list does not ask for, so the hint comes back empty.
    titles.add("lamp1", "lamp");
    EXPECT_TRUE(titles.level.game.use_tip().empty());
    EXPECT_EQ(titles.level.game.tip_charge(), 1.0f);
    EXPECT_EQ(titles.level.game.tips_used(), 0);
    EXPECT_EQ(count_posted(titles, 16), 0);
}

TEST(GameTips, TakenObjectsLeaveBeforeTheHintLooks)
{
    // Two equal titles keep a cup wanted after the first one is taken, so the hint still has
    // something to find and must pick the second object.
    TitlesLevel titles({"cup", "cup"}, 2);
    auto first = titles.add("cup1", "cup");
    auto second = titles.add("cup2", "cup");
    titles.level.game.take_obj(*first);  // marked for removal, still in the list
    const auto hint = titles.level.game.use_tip();
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0], second);
}

TEST(GameTips, InfiniteTipsStillCount)
{
    corvel::ConfigStore& store = corvel::application_config();
    // Set and loaded before the level is built, so the game runs with the switch on from its
    // start.
    store.set("debug/@tips_infinity", std::string("true"));
    (void)store.load_values();
    TitlesLevel titles({"cup"}, 1);
    titles.add("cup1", "cup");
    EXPECT_EQ(titles.level.game.use_tip().size(), 1u);
    // This second hint follows at once with no charge added, which fails if the first one spent
    // any.
    EXPECT_EQ(titles.level.game.use_tip().size(), 1u);
    EXPECT_EQ(titles.level.game.tips_used(), 2);
    EXPECT_EQ(titles.level.game.tip_charge(), 1.0f);
    // The store is shared by the whole process, so the switch must be undone for later tests. The
    // checks above are EXPECTs, which let a failing test still get here.
    testing::use_default_config();
}

}  // namespace
}  // namespace kovra::game::logic
