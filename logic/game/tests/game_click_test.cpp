// What a click on the playing field does: takes what the task list wants (or an item), lets
// the top object react, finds differences between two windows, or counts as a bad click.

#include "base/config/config_store.h"
#include "base/io/mem_buf.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "logic/testing/pixel_shape.h"
#include "logic/testing/titles_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::solid;

// A titles level whose objects are solid boxes; windows 0 and 1 are 100x100 side by side.
class ClickScene : public ::testing::Test {
protected:
    ClickScene()
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
        titles.level.game.windows() = make_windows(
            std::vector<math::Rect2<int>>{math::Rect2<int>({0, 0}, 100, 100), math::Rect2<int>({200, 0}, 100, 100)});
        titles.level.game.planes() = make_planes(std::vector<math::Point2i>{{400, 100}}, 400, 100);
    }

    std::shared_ptr<StaticObj> add(const std::string& name, const std::string& title, math::Rect2f box,
                                   std::uint32_t level, std::uint32_t window = 0, bool item = false)
    {
        titles.level.creator.shape = solid(box);
        auto obj = titles.add(name, title);
        obj->obj_data()->item = item;
        // Positions are the window's own coordinates: twins in the two windows share them.
        obj->set_position(Position(window, 0, {box.left() - 200.0f * window, box.top()}, level, 1));
        return obj;
    }
    void click_at(float x, float y)
    {
        titles.level.game.hash_rangers_map().refresh(titles.level.game.objs_data_manager().get(),
                                                     titles.level.game.objects());
        titles.level.creator.posted.clear();
        titles.level.game.click(math::Point2f(x, y));
    }
    // A dynamic object "chest" standing at the box on top of everything, one state per
    // presentation; the named state opens the separate window.
    std::shared_ptr<DynamicObj> add_chest(math::Rect2f box, std::vector<const char*> presentations,
                                          const char* window_state = nullptr)
    {
        titles.level.creator.shape = solid(box);
        auto data = std::make_shared<DynamicObjData>();
        data->name = BasicStrDup<char>("chest");
        titles.level.register_data(data);
        std::vector<DynObjState> states;
        for (const char* presentation : presentations) {
            titles.level.presentation(presentation);
            DynObjState state;
            state.obj_name = BasicStrDup<char>(presentation);
            state.position = Position(0, 0, {box.left(), box.top()}, 9, 1);
            state.separate_window = window_state && std::string(window_state) == presentation;
            states.push_back(state);
        }
        auto chest = std::make_shared<DynamicObj>();
        chest->set_name(BasicStrDup<char>("chest"));
        chest->set_id("chest_id");
        chest->set_states(states);
        titles.level.game.add_obj(chest);
        return chest;
    }
    [[nodiscard]] bool posted(GameActionId id) const
    {
        const auto ids = titles.level.posted_ids();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    [[nodiscard]] std::vector<const MaterialObj*> taken() const
    {
        std::vector<const MaterialObj*> objs;
        for (const auto& action : titles.level.creator.posted)
            if (action->id() == GameActionId::take_obj)
                objs.push_back(action->data<GameActionId::take_obj>()->obj);
        return objs;
    }

    testing::TitlesLevel titles{{"cup"}, 1};
};

TEST_F(ClickScene, TheWantedObjectUnderAnUnwantedOneIsTaken)
{
    add("rug", "rug", {0, 0, 60, 60}, 1);          // under the pointer
    auto cup = add("cup1", "cup", {10, 10, 29, 29}, 2);  // near it, in front of the rug
    add("lamp", "lamp", {31, 31, 50, 50}, 3);  // near it, in front of both: the top one
    click_at(30, 30);
    EXPECT_EQ(taken(), std::vector<const MaterialObj*>{cup.get()});
    EXPECT_FALSE(posted(GameActionId::bad_click));
    EXPECT_TRUE(titles.list->is_taken(0));
}

TEST_F(ClickScene, AnItemJoinsThePlayersItems)
{
    auto key = add("key", "key", {10, 10, 50, 50}, 1, 0, true);
    click_at(30, 30);
    EXPECT_EQ(taken(), std::vector<const MaterialObj*>{key.get()});
    ASSERT_EQ(titles.level.creator.campaign.items(0).size(), 1u);
    EXPECT_EQ(titles.level.creator.campaign.items(0)[0].name.str(), "key");
}

TEST_F(ClickScene, NothingFoundIsABadClick)
{
    add("rug", "rug", {0, 0, 60, 60}, 2);  // under the pointer, but neither wanted nor reacting
    click_at(30, 30);
    EXPECT_TRUE(posted(GameActionId::bad_click));
    click_at(80, 80);  // nothing at all
    EXPECT_TRUE(posted(GameActionId::bad_click));
    EXPECT_TRUE(taken().empty());
}

TEST_F(ClickScene, ATopObjectThatAnswersTheClickKeepsItFromBeingBad)
{
    add("rug", "rug", {0, 0, 60, 60}, 1);
    const auto chest = add_chest({10, 10, 50, 50}, {"closed", "open"});  // on top, wanted by nobody
    click_at(30, 30);
    EXPECT_EQ(chest->current_state_index(), 1u);
    EXPECT_FALSE(posted(GameActionId::bad_click));
    EXPECT_TRUE(taken().empty());
}

TEST_F(ClickScene, AClickOutsideTheDynamicObjectInItsWindowMovesItOn)
{
    add("rug", "rug", {0, 0, 60, 60}, 1);
    auto cup = add("cup1", "cup", {20, 20, 40, 40}, 2);  // wanted, but outside the window
    const auto chest = add_chest({70, 0, 99, 30}, {"closed", "close_up", "open"}, "close_up");
    ASSERT_TRUE(chest->on_click());
    ASSERT_EQ(titles.level.game.dyn_obj_in_separate_window().lock(), chest);

    click_at(30, 30);  // on the cup and the rug: both lie outside what the window shows
    EXPECT_EQ(chest->current_state_index(), 2u);
    EXPECT_TRUE(titles.level.game.dyn_obj_in_separate_window().expired());
    EXPECT_TRUE(taken().empty());
    EXPECT_FALSE(posted(GameActionId::bad_click));

    click_at(30, 30);  // the window is closed: the cup is there to be taken
    EXPECT_EQ(taken(), std::vector<const MaterialObj*>{cup.get()});
}

TEST_F(ClickScene, DifferencesTakeWhatOnlyOneWindowShows)
{
    auto lamp = add("lamp", "lamp", {10, 10, 50, 50}, 1, 0);
    add("vase", "vase", {60, 60, 90, 90}, 1, 0);
    add("vase", "vase", {260, 60, 290, 90}, 1, 1);  // the vase stands in both pictures
    titles.level.creator.posted.clear();

    PlayModeClicks& clicks = titles.level.game.play_mode_clicks();
    titles.level.game.hash_rangers_map().refresh(titles.level.game.objs_data_manager().get(),
                                                 titles.level.game.objects());
    EXPECT_TRUE(clicks.click_differences(titles.level.game, {30, 30}));
    EXPECT_EQ(taken(), std::vector<const MaterialObj*>{lamp.get()});

    titles.level.creator.posted.clear();
    EXPECT_FALSE(clicks.click_differences(titles.level.game, {75, 75}));  // twins: a miss
    EXPECT_TRUE(taken().empty());
    EXPECT_TRUE(clicks.click_differences(titles.level.game, {150, 50}));  // between the pictures: not a miss
}

TEST_F(ClickScene, PairsArePickedOneAfterTheOther)
{
    auto pairs = std::make_shared<TasksListPairs>(TasksListPairs::TaskMode::titles);
    pairs->add_variant("cup");
    pairs->set_output_group_0_required_size(1);
    titles.level.game.set_tasks_list(pairs);
    ASSERT_EQ(titles.level.game.play_mode(), PlayMode::search_pairs);
    auto first = add("cup1", "cup", {10, 10, 30, 30}, 1);
    auto second = add("cup2", "cup", {60, 60, 80, 80}, 1);
    auto key = add("key", "key", {10, 60, 30, 80}, 1, 0, true);

    click_at(20, 20);  // picks the first cup
    EXPECT_TRUE(taken().empty());
    EXPECT_FALSE(posted(GameActionId::bad_click));
    EXPECT_EQ(titles.level.game.play_mode_clicks().selected().lock(), first);
    click_at(20, 20);  // picking it again is no use: a bad click
    EXPECT_TRUE(posted(GameActionId::bad_click));

    click_at(20, 70);  // an item is taken whatever is selected
    EXPECT_EQ(taken(), std::vector<const MaterialObj*>{key.get()});

    click_at(70, 70);  // the partner: both go, the selected one first
    EXPECT_EQ(taken(), (std::vector<const MaterialObj*>{first.get(), second.get()}));
    EXPECT_TRUE(pairs->is_taken(0));
}

}  // namespace
}  // namespace kovra::game::logic
