/*
 * Checks how a hint spends, keeps and regains its charge, and how the prices of hints are read
 * from the skin. The level tests build a TitlesLevel with the wanted titles, place named objects
 * in it and call use_tip() on its game. They then compare the returned objects, the charge, the
 * used counter and the posted actions, which have to agree with one another.
 */
#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "logic/game/level_complete_check.h"
#include "logic/game/mission.h"
#include "logic/testing/fake_skin.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/titles_level.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::game::logic {
namespace {

using testing::TitlesLevel;

int count_posted(const TitlesLevel& titles, GameActionId id)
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
    EXPECT_EQ(count_posted(titles, GameActionId::tip_used), 1);

    titles.level.game.add_tip_charge(0.99f);
    EXPECT_TRUE(titles.level.game.use_tip().empty());  // not quite full
    EXPECT_EQ(count_posted(titles, GameActionId::tip_used), 1);
    // The refused hint took nothing, so 0.99 is still there and the sum would be 1.69 without the
    // limit.
    titles.level.game.add_tip_charge(0.7f);
    EXPECT_EQ(titles.level.game.tip_charge(), 1.0f);  // capped
}

TEST(GameTips, NothingToPointAtKeepsTheCharge)
{
    // The task wants a cup and the level holds just a lamp, so the hint has no target although the
    // charge is full.
    TitlesLevel titles({"cup"}, 1);
    titles.add("lamp1", "lamp");
    EXPECT_TRUE(titles.level.game.use_tip().empty());
    EXPECT_EQ(titles.level.game.tip_charge(), 1.0f);
    EXPECT_EQ(titles.level.game.tips_used(), 0);
    EXPECT_EQ(count_posted(titles, GameActionId::tip_used), 0);
}

TEST(GameTips, TakenObjectsLeaveBeforeTheHintLooks)
{
    TitlesLevel titles({"cup", "cup"}, 2);
    auto first = titles.add("cup1", "cup");
    auto second = titles.add("cup2", "cup");
    titles.level.game.take_obj(*first);  // marked for removal, still in the list
    // Two cups are wanted and one is taken, so the hint still has work to do and must pass over
    // the marked cup.
    const auto hint = titles.level.game.use_tip();
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0], second);
}

TEST(GameTips, InfiniteTipsStillCount)
{
    corvel::ConfigStore& store = corvel::application_config();
    // The store outlives the test, so the last line puts the defaults back. The checks are EXPECT
    // ones, which let a failing run still reach that line.
    store.set("debug/@tips_infinity", std::string("true"));
    (void)store.load_values();
    TitlesLevel titles({"cup"}, 1);
    titles.add("cup1", "cup");
    EXPECT_EQ(titles.level.game.use_tip().size(), 1u);
    // No charge is added between the two calls: the second works because the first left the charge
    // at 1.
    EXPECT_EQ(titles.level.game.use_tip().size(), 1u);
    EXPECT_EQ(titles.level.game.tips_used(), 2);
    EXPECT_EQ(titles.level.game.tip_charge(), 1.0f);
    testing::use_default_config();
}

}  // namespace
}  // namespace kovra::game::logic

namespace kovra::game::logic {
namespace {

TEST(GameTips, PricesRepeatTheLastOneAndAreFreeWithoutAny)
{
    testing::FakeCommonSkin skin;
    skin.set("menu/game/tips/buy", "cost0", "100");
    skin.set("menu/game/tips/buy", "cost1", "250");
    skin.set("menu/game/tips/buy", "cost3", "999");  // cost2 missing: the list ends
    const std::vector<int> prices = read_tip_prices();
    EXPECT_EQ(prices, (std::vector<int>{100, 250}));
    // Numbers 2 and 3 lie past the two prices read, so both cost the last one, 250.
    const std::vector<std::int32_t> expected{100, 250, 250, 250};
    for (std::int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(tip_price(prices, n), expected[static_cast<std::size_t>(n)]) << n;
    EXPECT_EQ(tip_price({}, 3), 0);
}

TEST(GameTips, TheChargeGrowsByTheSkinsRestoreTime)
{
    testing::FakeCommonSkin skin;
    skin.set("menu/game", "tip_restore_time", "30");
    TitlesLevel titles({"cup"}, 1);
    titles.add("cup1", "cup");
    ASSERT_EQ(titles.level.game.use_tip().size(), 1u);
    for (int i = 0; i < 15; ++i)
        titles.level.game.update(1.0f);
    // Fifteen updates of one second against a restore time of 30 give 15/30 = 0.5, with a
    // tolerance for the rounding of the repeated float additions.
    EXPECT_NEAR(titles.level.game.tip_charge(), 0.5f, 1e-5f);
    for (int i = 0; i < 30; ++i)
        titles.level.game.update(1.0f);
    EXPECT_EQ(titles.level.game.tip_charge(), 1.0f);

    // The new value counts for a level already running: with the old 30 the update below would
    // leave about 0.033.
    skin.set("menu/game", "tip_restore_time", "0");  // no recharge, no NaN
    ASSERT_EQ(titles.level.game.use_tip().size(), 1u);
    titles.level.game.update(1.0f);
    EXPECT_EQ(titles.level.game.tip_charge(), 0.0f);
}

}  // namespace
}  // namespace kovra::game::logic
