// The titles list in a running level: which objects it accepts, how a taken object crosses an
// element off (and is announced), and where the hint points.

#include "base/testing/log_capture.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/tasks/tasks_list_titles.h"
#include "logic/testing/titles_level.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::TitlesLevel;

TEST(TasksListTitlesPlay, EqualTitlesAreCrossedOffLowestShownFirst)
{
    TitlesLevel titles({"cup", "key", "cup"}, 3);
    auto first = titles.add("cup1", "cup");
    auto second = titles.add("cup2", "cup");
    auto other = titles.add("lamp", "lamp");

    EXPECT_TRUE(titles.list->is_takeable(*first));
    EXPECT_FALSE(titles.list->is_takeable(*other));
    std::vector<std::uint32_t> matching;
    titles.list->matching_elements(*first, matching);
    // Both cups match, and the lower index is crossed off first: 0 by the first take, 2 by the
    // second.
    EXPECT_EQ(matching, (std::vector<std::uint32_t>{0, 2}));

    titles.level.game.take_obj(*first);
    EXPECT_TRUE(titles.list->is_taken(0));
    EXPECT_FALSE(titles.list->is_taken(2));
    titles.level.game.take_obj(*second);
    EXPECT_TRUE(titles.list->is_taken(2));
    EXPECT_EQ(titles.erased(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {0, 2}}));

    // Both cups are done: a third one matches nothing and is not takeable.
    auto third = titles.add("cup3", "cup");
    EXPECT_FALSE(titles.list->is_takeable(*third));
    // The vector still holds {0, 2} from above, so the empty result also shows that
    // matching_elements clears it first.
    titles.list->matching_elements(*third, matching);
    EXPECT_TRUE(matching.empty());
}

TEST(TasksListTitlesPlay, TheBonusElementWinsOverAShownOne)
{
    platform::srand(7);
    TitlesLevel titles({"cup", "cup"}, 1);  // one cup shown, the other in the bonus task
    (void)titles.list->output_group_0();
    // Group 0 was read just before this so that it already holds its one element; the bonus task
    // then gets the other. Which cup goes where depends on the draw, so the indices are read back.
    ASSERT_TRUE(titles.list->create_output_group_1(1));
    const std::uint32_t bonus = *titles.list->output_group_1_cur().begin();
    const std::uint32_t shown = *titles.list->output_group_0().begin();
    ASSERT_NE(bonus, shown);
    auto obj = titles.add("obj", "cup");

    EXPECT_EQ(titles.list->element_for_obj(*obj), static_cast<std::int32_t>(bonus));
    titles.level.game.take_obj(*obj);
    // The erased notice names the group first: 1 is the bonus task, and the shown cup stays open
    // although its title matches as well.
    EXPECT_EQ(titles.erased(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, bonus}}));
    EXPECT_FALSE(titles.list->is_taken(shown));
}

TEST(TasksListTitlesPlay, AnElementOnNoDisplayIsNotCrossedOff)
{
    TitlesLevel titles({"cup"}, 0);  // nothing shown, no bonus task
    auto obj = titles.add("cup1", "cup");
    EXPECT_FALSE(titles.list->is_takeable(*obj));
    // The take goes through the game regardless of is_takeable, so the list itself must ignore an
    // object whose element is not on display.
    titles.level.game.take_obj(*obj);
    EXPECT_FALSE(titles.list->is_taken(0));
    EXPECT_TRUE(titles.erased().empty());
}

TEST(TasksListTitlesPlay, TheHintFollowsTheBonusTaskEvenToAnObjectNotTakeable)
{
    platform::srand(3);
    TitlesLevel titles({"cup", "key"}, 0);
    auto cup = titles.add("cup1", "cup");
    auto key = titles.add("key1", "key");

    TasksList::MaterialObjs hint;
    titles.list->hint_objs(titles.level.game.objects(), hint);
    EXPECT_TRUE(hint.empty());  // nothing shown: nothing takeable, no compound part

    ASSERT_TRUE(titles.list->create_output_group_1(1));
    // The required size is 0, so the bonus task can draw either element, and the expected object
    // is chosen by the index drawn.
    const std::uint32_t bonus = *titles.list->output_group_1_cur().begin();
    titles.list->hint_objs(titles.level.game.objects(), hint);
    // The same list and objects gave no hint before; the bonus task alone makes the difference.
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0], bonus == 0 ? std::static_pointer_cast<MaterialObj>(cup) : std::static_pointer_cast<MaterialObj>(key));
}

TEST(TasksListTitlesPlay, ATakeWithoutItsPayloadIsReported)
{
    TitlesLevel titles({"cup"}, 1);
    kovra::testing::LogCapture log;
    // The action carries only its id. The handler is called directly, without the game, and must
    // report the absent data and leave the list as it was.
    GameAction bare(GameActionId::take_obj);
    titles.list->on_take_obj(bare);
    EXPECT_EQ(log.expectations("action.data<GameActionTakeObj>()"), 1);
    EXPECT_EQ(titles.list->num_taken(), 0u);
}

}  // namespace
}  // namespace kovra::game::logic
