/*
 * Fixes the game's behaviour over its life: what start asks for and posts, what reset clears and
 * keeps, how objects join, update and leave, when time runs, and how items reach the campaign
 * data. Most tests use a started fixture whose creator records the posted ids, while the objects
 * and the screen callbacks write into one shared list of events. Comparing those lists whole makes
 * their order part of the check. A few tests use a bare game with no creator, to see what it
 * answers without its callbacks.
 */
#include "logic/game/game.h"

#include "base/testing/log_capture.h"
#include "logic/settings/game_rule_config.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/objs_data_manager_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovra::game::logic {
namespace {

using testing::StartedGame;
using Events = std::vector<std::string>;

TEST(Game, StartAsksTheCreatorInSlotOrderAndJoinsTheBus)
{
    GamePacketSender bus;
    Events events;
    testing::RecordingCreator creator(bus, events);
    // The bus answers the request for a registry with its own address. It has to be subscribed
    // before the start, which is when the game and its parts ask.
    bus.subscribe(GameActionId::game_packet_sender_request, [&](GameAction& action) { action.data<GameActionId::game_packet_sender_request>()->game_packet_sender = &bus; });
    Game game;
    EXPECT_FALSE(game.started());
    game.start(creator);

    // The start's own order: the callbacks (2 to 7, then 10, 9, 8), the object data, the level
    // path as the marking loads, the campaign data, and the mission last.
    EXPECT_EQ(creator.slots, (std::vector<int>{2, 3, 4, 5, 6, 7, 10, 9, 8, 11, 13, 12, 1}));
    // Also fixed by the start: the generated task list is attached (it asks for the registry)
    // and installed before the objects are announced; the bonus objects are added after them,
    // and the game asks for its registry last. Which bonus objects listen depends on the level.
    using Id = GameActionId;
    EXPECT_EQ(creator.posted, (std::vector<Id>{Id::game_packet_sender_request, Id::tasks_list_set, Id::level_objs_created,
                                               Id::game_packet_sender_request, Id::game_packet_sender_request}));
    EXPECT_EQ(game.play_mode(), PlayMode::by_keys);
    EXPECT_TRUE(game.started());
    ASSERT_TRUE(game.mission());
    EXPECT_EQ(game.mission()->game(), &game);
    EXPECT_EQ(game.campaign_data(), &creator.campaign);
    EXPECT_EQ(bus.handler_count(GameActionId::marking_changed), 1u);
    EXPECT_EQ(bus.handler_count(GameActionId::editor_params_applied), 1u);
    // The creator's callback supplies this point, so the game is asking it and not returning a
    // default.
    EXPECT_EQ(game.cursor_position(), math::Point2f(3, 4));
    EXPECT_EQ(game.image_params("vase").size, math::Point2f(4, 1));
}

TEST(Game, RestartedLevelHearsTheMarkingActionsOnce)
{
    StartedGame s;
    s.game.reset();
    s.game.start(s.creator);
    // If the second start added to the first one's handlers, the counts would be 2.
    EXPECT_EQ(s.bus.handler_count(GameActionId::marking_changed), 1u);
    EXPECT_EQ(s.bus.handler_count(GameActionId::editor_params_applied), 1u);
}

TEST(Game, StartWithoutRegistryIsReportedAndSubscribesNothing)
{
    GamePacketSender bus;
    Events events;
    testing::RecordingCreator creator(bus, events);
    kovra::testing::LogCapture log;
    Game game;
    // The bus exists, but nobody answers the request for it, so the pointer in the data stays
    // unset for each asker. The start still runs to its end.
    game.start(creator);
    // The task list's, the bonus task manager's and the game's.
    EXPECT_EQ(log.expectations("data->game_packet_sender"), 3);
    EXPECT_EQ(bus.handler_count(GameActionId::marking_changed), 0u);
    EXPECT_TRUE(game.started());
}

TEST(Game, ResetRestoresStartValuesAndKeepsTheRest)
{
    StartedGame s;
    s.add("a");
    s.game.pause();
    s.game.set_editor_mode(1);
    s.game.set_points(40);
    s.game.set_lives(1);
    s.game.windows().resize(2);
    s.game.reset();
    // Cleared after the reset, so that the empty list further down speaks for the one post made
    // there.
    s.creator.posted.clear();
    EXPECT_TRUE(s.game.objects().empty());
    EXPECT_FALSE(s.game.started());
    EXPECT_FALSE(s.game.is_paused());
    EXPECT_FALSE(s.game.mission());
    EXPECT_EQ(s.game.points(), 0);
    // The lives return to the configured number, not to a fixed one.
    EXPECT_EQ(s.game.lives(), num_lifes.value());
    EXPECT_EQ(s.game.play_time(), 0.0f);
    EXPECT_EQ(s.game.tip_charge(), 1.0f);
    EXPECT_EQ(s.game.play_mode(), PlayMode::none);
    // The editor mode and the windows are what the reset leaves as they were.
    EXPECT_EQ(s.game.editor_mode(), 1);
    EXPECT_EQ(s.game.windows().size(), 2u);
    // The sink went with the reset: posting now is reported, not sent.
    kovra::testing::LogCapture log;
    s.game.post_action(GameAction(GameActionId::level_objs_created));
    EXPECT_TRUE(s.creator.posted.empty());
    EXPECT_EQ(log.expectations("m_callbacks.action_sink"), 1);
}

TEST(Game, AddObjTellsTheScreenThenAttaches)
{
    StartedGame s;
    const auto a = s.add("a");
    // The screen hears of the object before it is attached.
    EXPECT_EQ(s.events, (Events{"added", "a attach"}));
    EXPECT_EQ(a->game(), &s.game);
    EXPECT_EQ(s.game.objects(), Game::Objs{a});
    EXPECT_EQ(s.game.obj_shared_ptr(a.get()), a);
    // Never added to the game. The lookup goes by address, so it finds nothing, and null is an
    // allowed question.
    const testing::NamedObj stranger("x", s.events);
    EXPECT_FALSE(s.game.obj_shared_ptr(&stranger));
    EXPECT_FALSE(s.game.obj_shared_ptr(nullptr));
}

TEST(Game, RemovalPassDetachesMarkedObjectsInListOrder)
{
    StartedGame s;
    const auto a = s.add("a");
    const auto b = s.add("b");
    const auto c = s.add("c");
    const testing::NamedObj stranger("x", s.events);
    s.events.clear();

    // Marked in the order c, a, while the events below show a first: the pass walks the list, not
    // the marks.
    s.game.remove_obj(c.get());
    s.game.remove_obj(a.get());
    s.game.remove_obj(&stranger);  // not in the list: only its mark goes
    s.game.remove_obj(nullptr);
    s.game.remove_marked_objs();
    // For each object the detach comes before the notice that it was removed.
    EXPECT_EQ(s.events, (Events{"a detach", "removed", "c detach", "removed"}));
    EXPECT_EQ(s.game.objects(), Game::Objs{b});
    EXPECT_EQ(a->game(), nullptr);
    EXPECT_EQ(b->game(), &s.game);

    s.events.clear();
    s.game.remove_marked_objs();  // the marks are gone
    EXPECT_TRUE(s.events.empty());
}

TEST(Game, ObjectRemovedDuringUpdateIsUpdatedThenLeaves)
{
    StartedGame s;
    const auto a = s.add("a");
    const auto b = s.add("b");
    a->on_update_do = [&](testing::NamedObj&) {
        // This just marks b. It is still in the list when the walk reaches it, so it gets its
        // update and leaves afterwards.
        s.game.remove_obj(b.get());
        s.add("late");  // joins the walk that is running
    };
    s.events.clear();
    s.game.update(0.5f);
    // The object added by a is updated in the same walk, so update cannot rely on an end of the
    // list taken before it began.
    EXPECT_EQ(s.events, (Events{"a update", "added", "late attach", "b update", "late update", "b detach", "removed"}));
    ASSERT_EQ(s.game.objects().size(), 2u);
    EXPECT_EQ(s.game.objects()[0], a);
}

TEST(Game, UpdateRunsOnlyWhenStartedAndNotPaused)
{
    const struct {
        const char* name;
        int pauses;  // negative: resumes without pauses
        bool runs;
    } cases[] = {{"running", 0, true}, {"paused once", 1, false}, {"paused twice", 2, false}, {"counter -1", -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedGame s;
        s.add("a");
        // At most one of the two loops runs. For -1 the second one resumes once, taking the pause
        // counter below zero, which still counts as running.
        for (int i = 0; i < c.pauses; ++i)
            s.game.pause();
        for (int i = 0; i > c.pauses; --i)
            s.game.resume();
        s.game.set_cursor_kind(4);
        s.events.clear();
        s.game.update(0.25f);
        s.game.update(0.5f);
        // 0.25 + 0.5 is exact in binary, so the floats can be compared for equality.
        EXPECT_EQ(s.game.play_time(), c.runs ? 0.75f : 0.0f);
        EXPECT_EQ(s.events.size(), c.runs ? 2u : 0u);
        // A running update puts the cursor kind back to 0; a paused one leaves the 4 alone.
        EXPECT_EQ(s.game.cursor_kind(), c.runs ? 0 : 4);
    }

    Game unstarted;
    unstarted.update(1.0f);
    EXPECT_EQ(unstarted.play_time(), 0.0f);
}

TEST(Game, EditorModeRecreatesObjectsOnlyWhenItChanges)
{
    StartedGame s;
    s.add("a");
    // The mode is 0 already, so the object stays and nothing is posted.
    s.game.set_editor_mode(0);
    EXPECT_EQ(s.game.objects().size(), 1u);
    EXPECT_TRUE(s.creator.posted.empty());
    s.game.set_editor_mode(1);
    // The object was added by hand and is not part of the marking, so building the level anew
    // loses it.
    EXPECT_TRUE(s.game.objects().empty());
    // In editor mode no new task list is installed, so the announcement stands alone.
    EXPECT_EQ(s.creator.posted, std::vector<GameActionId>{GameActionId::level_objs_created});
    EXPECT_EQ(s.game.editor_mode(), 1);
}

TEST(Game, LevelObjectsGetTheMarkingsWindowsAndCentredPlanes)
{
    // The screen size is read from the store when it loads: without a file, the defaults.
    (void)screen_lx.load();
    (void)screen_ly.load();
    StartedGame s;
    s.game.marking().set_windows({{{10, 20}, {400, 300}}, {{500, 20}, {400, 300}}});
    s.game.marking().set_planes({{1024, 768}, {2048, 768}});
    s.game.create_level_objs();
    ASSERT_EQ(s.game.windows().size(), 2u);
    EXPECT_EQ(s.game.windows()[1].position, math::Point2f(500, 20));
    EXPECT_EQ(s.game.windows()[1].dimensions, math::Point2f(400, 300));
    ASSERT_EQ(s.game.planes().size(), 2u);
    EXPECT_EQ(s.game.planes()[0]->position(), math::Point2f(0, 0));
    // The plane is wider than the default screen of 1024: (1024 - 2048) / 2 = -512. The first
    // plane is as wide as the screen, which gives 0.
    EXPECT_EQ(s.game.planes()[1]->position(), math::Point2f(-512, 0));
    EXPECT_EQ(s.game.planes()[1]->dimensions(), math::Point2f(2048, 768));
    // The new list asks for the registry and is installed before the objects are announced, so a
    // listener to level_objs_created finds it in place.
    EXPECT_EQ(s.creator.posted, (std::vector<GameActionId>{GameActionId::game_packet_sender_request, GameActionId::tasks_list_set, GameActionId::level_objs_created}));  // with a new task list
}

TEST(Game, ItemsGoThroughTheCampaignData)
{
    StartedGame s;
    const PooledName key("key_gold");
    EXPECT_FALSE(player_has_item(s.game, key));
    EXPECT_FALSE(s.game.use_item(key));
    s.game.add_item(key);
    // Adding the same item twice makes two units: the first use leaves one, the second leaves
    // none, and the third is refused.
    s.game.add_item(key);
    EXPECT_TRUE(player_has_item(s.game, key));
    EXPECT_TRUE(s.game.use_item(key));
    EXPECT_TRUE(player_has_item(s.game, key));
    EXPECT_TRUE(s.game.use_item(key));
    EXPECT_FALSE(player_has_item(s.game, key));
    EXPECT_FALSE(s.game.use_item(key));
}

TEST(Game, KeyItemsAreFoundByTheirPresentationsKeys)
{
    // The object data is needed because an item's key is found through its presentations, not in
    // its name.
    StartedGame s(std::make_shared<ObjsDataManager>(testing::static_objects_fixture()));
    const PooledName unknown("no_such_object"), vase("vase"), key("key");
    // Makes one unit without data, two of the vase and two of the key, with the unknown item first
    // so that a walk in this order meets it before the others.
    for (PooledName item : {unknown, vase, key, key, vase})
        s.game.add_item(item);

    kovra::testing::LogCapture log;
    EXPECT_TRUE(s.game.has_item_with_key("metal"));  // an item without data does not stop the walk
    EXPECT_EQ(log.expectations("obj_data"), 1);
    EXPECT_FALSE(s.game.has_item_with_key("stone"));
    EXPECT_TRUE(s.game.has_item_with_key("glass"));

    EXPECT_TRUE(s.game.use_item_with_key("metal"));  // one unit of the first fitting item only
    EXPECT_TRUE(player_has_item(s.game, key));
    EXPECT_TRUE(s.game.use_item_with_key("metal"));
    EXPECT_FALSE(player_has_item(s.game, key));
    // Both metal units are spent. The vase is left, but it answers to "glass", so it is neither
    // used nor counted as a fit.
    EXPECT_FALSE(s.game.use_item_with_key("metal"));
    EXPECT_TRUE(player_has_item(s.game, vase));
}

TEST(Game, WithoutCampaignDataItemsAreRefusedAndReported)
{
    kovra::testing::LogCapture log;
    Game game;
    const PooledName key("key_gold");
    game.add_item(key);
    EXPECT_FALSE(game.use_item(key));
    EXPECT_FALSE(player_has_item(game, key));
    EXPECT_FALSE(game.campaign_data_flag());
    // One report from each of the four calls above: add, use, the ownership question and the flag.
    EXPECT_EQ(log.expectations("m_campaign_data"), 4);
}

TEST(Game, MissingCallbacksGiveNeutralAnswers)
{
    kovra::testing::LogCapture log;
    Game game;
    // With no callback to ask, a fixed size and point come back, and the lack of the callback is
    // reported.
    EXPECT_EQ(game.image_params("vase"), ObjDrawingImageParams({128, 128}, {0.5f, 0.5f}));
    EXPECT_EQ(log.expectations("m_image_params_func"), 1);
    EXPECT_EQ(game.cursor_position(), math::Point2f());
    EXPECT_EQ(game.register_dyn_obj_data("levels/a.xml", "level/dyn_obj0"), "");
}

}  // namespace
}  // namespace kovra::game::logic

namespace kovra::game::logic {
namespace {

// A loaded object is attached twice (attach_loaded, then attach): connecting again must not
// leave its handlers subscribed twice.
TEST(Game, ReconnectingAClientDropsItsEarlierHandlers)
{
    testing::StartedGame s;
    // Declared after s and so destroyed first, while the bus it subscribed to still exists.
    GamePacketClient client;
    for (int i = 0; i < 2; ++i) {
        // Connecting comes before subscribing in each round, and the second connect drops the
        // first round's handler. Otherwise the count below would be 2.
        connect_to_registry(s.game, client);
        client.subscribe(GameActionId::take_obj, [](GameAction&) {});
    }
    EXPECT_EQ(s.bus.handler_count(GameActionId::take_obj), 1u);
}

}  // namespace
}  // namespace kovra::game::logic
