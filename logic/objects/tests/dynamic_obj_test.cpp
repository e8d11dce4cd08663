/*
 * Exercises an object that steps through a list of states on clicks, from direct switches to
 * glides, unlocking, the separate window, cursors and the saved form. The fixture's tests put such
 * objects into a started level, click them, advance time with update, and then look at the state
 * and at the actions posted. Tests without the fixture use a bare object, mostly for its stored
 * bytes and for damaged input. Order matters: the data is registered before the level starts, and
 * an object gets its name and states before it is added.
 */
#include "logic/objects/dynamic_obj.h"
#include "logic/testing/text_helpers.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/testing/log_capture.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/cursor_type.h"
#include "logic/objects_data/dyn_obj_info.h"
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/dynamic_obj_fixture.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::LevelGame;

// The x coordinate doubles as a mark: tests recognise the state an object is in by finding 10, 20
// or 30 in its position. The drawing level is 1 in each state built here.
DynObjState state(float x, const char* presentation, bool separate_window = false)
{
    DynObjState s;
    s.obj_name = pooled(presentation);
    s.position = Position(0, 0, {x, 0}, 1, 1);
    s.separate_window = separate_window;
    return s;
}

// Positions from 0 s to 1 s along x from 0 to 10.
MovementData slide_right()
{
    MovementData m;
    m.positions = {{0.0f, {0.0f, 0.0f}}, {1.0f, {10.0f, 0.0f}}};
    return m;
}

// A started level with the data of the dynamic object "chest" (three plain states unless a
// test says otherwise), the actions posted counted by id.
class DynamicObjTest : public ::testing::Test {
protected:
    // Data and object are matched by name, so this name has to equal the one add_chest sets. An
    // object named otherwise gets no such data, which a later test relies on.
    DynamicObjTest()
    {
        data->name = pooled("chest");
        level.register_data(data);
        level.start();
    }

    // Drops the actions posted up to the moment the object has joined the level, so that counts in
    // a test begin at zero. A test that adds a second object should do so before the clicks it
    // wants counted, since the list is cleared again.
    std::shared_ptr<DynamicObj> add_chest(std::vector<DynObjState> states = {state(10, "closed"), state(20, "ajar"),
                                                                             state(30, "open")},
                                          const std::string& id = "chest_id")
    {
        auto chest = std::make_shared<DynamicObj>();
        chest->set_name(pooled("chest"));
        chest->set_id(id);
        chest->set_states(states);
        level.game.add_obj(chest);
        level.creator.posted.clear();
        return chest;
    }

    // Counts from the latest add_chest onwards, because that call empties the list; each
    // comparison adds 0 or 1.
    int posted(GameActionId id) const
    {
        int n = 0;
        for (const auto& action : level.creator.posted)
            n += action->id() == id;
        return n;
    }

    // The payload of the last action of that id posted.
    template <GameActionId Id>
    std::shared_ptr<ActionPayload_t<Id>> last_payload() const
    {
        // Walks backwards so that the newest of several matching actions is found first. The
        // result is null when none was posted since the list was last cleared.
        for (auto it = level.creator.posted.rbegin(); it != level.creator.posted.rend(); ++it)
            if ((*it)->id() == Id)
                return (*it)->data<Id>();
        return nullptr;
    }

    // The level shares this object through register_data, so a test can still switch a flag such
    // as states_cyclic after the level has started. Being declared first, it is built before the
    // level and destroyed after it.
    std::shared_ptr<DynamicObjData> data = std::make_shared<DynamicObjData>();
    LevelGame level;
};

TEST_F(DynamicObjTest, ClicksWalkThroughTheStatesAndCycle)
{
    const auto chest = add_chest();
    EXPECT_EQ(chest->position, chest->states()[0].position);
    EXPECT_EQ(chest->presentation_curr_name().str(), "closed");
    // With three states the clicks lead from 0 to 1 and 2, then wrap to 0; the fourth click shows
    // that the object goes on as before after the wrap. Position, presentation and index have to
    // change together on each click.
    for (const std::uint32_t expected : {1u, 2u, 0u, 1u}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(chest->on_click());
        EXPECT_EQ(chest->current_state_index(), expected);
        EXPECT_EQ(chest->position, chest->states()[expected].position);
        EXPECT_EQ(chest->presentation_curr_name(), chest->states()[expected].obj_name);
        const auto payload = last_payload<GameActionId::dyn_obj_new_state>();
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->obj.lock(), chest);
    }
    EXPECT_EQ(posted(GameActionId::dyn_obj_new_state), 4);
}

TEST_F(DynamicObjTest, AnObjectThatDoesNotCycleStaysInItsLastStateOutsideTheEditor)
{
    // With cycling off, three states allow two changes, 0 to 1 to 2. Arriving in the last state
    // disables the object, so the third click returns false, and even a direct next_state leaves
    // the index at 2. That is why two actions are counted after four attempts.
    data->states_cyclic = false;
    const auto chest = add_chest();
    chest->on_click();
    chest->on_click();
    EXPECT_EQ(chest->current_state_index(), 2u);
    EXPECT_TRUE(chest->states_finished());
    EXPECT_FALSE(chest->state().enable);
    EXPECT_FALSE(chest->on_click());
    chest->next_state();
    EXPECT_EQ(chest->current_state_index(), 2u);
    EXPECT_EQ(posted(GameActionId::dyn_obj_new_state), 2);

    // The level editor drives the game: the object goes on to its first state.
    LevelGame editor;
    editor.register_data(data);
    kovra::testing::LogCapture log;  // switching before the start has no action sink yet
    editor.game.set_editor_mode(1);
    editor.start();
    auto edited = std::make_shared<DynamicObj>();
    edited->set_name(pooled("chest"));
    edited->set_states({state(10, "closed"), state(20, "open")});
    editor.game.add_obj(edited);
    // With two states the first click already reaches the last one, index 1. In editor mode this
    // does not count as finished and the object stays clickable, so the second click wraps to 0.
    edited->on_click();
    EXPECT_FALSE(edited->states_finished());
    EXPECT_TRUE(edited->on_click());
    EXPECT_EQ(edited->current_state_index(), 0u);
}

TEST_F(DynamicObjTest, AGlideFollowsTheMovementAndLandsOnTheNextState)
{
    std::vector<DynObjState> states = {state(10, "closed"), state(20, "open")};
    states[0].movement = slide_right();
    const auto chest = add_chest(states);

    // The click only starts the glide: the index stays 0, and the object is disabled until it
    // lands. The new-state action is held back too, so listeners hear of the change when it has
    // really happened.
    EXPECT_TRUE(chest->on_click());
    EXPECT_EQ(chest->state().mode, DynamicObj::moving_mode);
    EXPECT_FALSE(chest->state().enable);
    EXPECT_FALSE(chest->on_click());  // no click counts during the glide
    EXPECT_EQ(posted(GameActionId::dyn_obj_new_state), 0);

    const struct {
        float x;
        std::uint32_t index;
    } steps[] = {{5, 0}, {10, 0}, {10, 0}, {20, 1}};  // at 0.5 s, 1 s, 1.5 s (past the end), landed
    // The curve ends at 1 s with x at 10. The third update brings the time to 1.5 s, yet x stays
    // 10 and the index 0: passing the end holds the last key for that update. The fourth performs
    // the change, and x jumps to 20, the next state's own position.
    for (const auto& step : steps) {
        level.game.update(0.5f);
        EXPECT_EQ(chest->position.point().x(), step.x);
        EXPECT_EQ(chest->current_state_index(), step.index);
    }
    EXPECT_EQ(chest->state().mode, DynamicObj::standing_mode);
    EXPECT_TRUE(chest->state().enable);
    EXPECT_EQ(chest->position, states[1].position);
    EXPECT_EQ(posted(GameActionId::dyn_obj_new_state), 1);
}

// A movement may hold some curves and lack others. Without position keys the object keeps the
// point of its state, while alpha, falling from 1 to 0 within one second, stands at 0.5 after half
// a second.
TEST_F(DynamicObjTest, AGlideOfOnlyAnAlphaCurveLeavesThePositionAlone)
{
    std::vector<DynObjState> states = {state(10, "closed"), state(20, "open")};
    states[0].movement.alphas = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    const auto chest = add_chest(states);
    chest->on_click();
    level.game.update(0.5f);
    EXPECT_EQ(chest->position.point(), states[0].position.point());
    EXPECT_FLOAT_EQ(chest->position.drawing_params(0).alpha, 0.5f);
}

TEST_F(DynamicObjTest, AKeyItemUnlocksTheObjectWhichChangesStateOnceTheUnlockingIsOver)
{
    const auto chest = add_chest();
    // Setting a key name is what locks the object; no separate call is needed.
    chest->set_key_name("chest_key");
    EXPECT_FALSE(chest->on_click());  // no key: nothing happens
    EXPECT_TRUE(chest->state().locked);
    EXPECT_TRUE(level.creator.posted.empty());

    std::function<void()> complete;
    // Stores the callback instead of calling it, so that the test itself decides when the
    // unlocking ends.
    level.bus.subscribe(GameActionId::dyn_obj_unlock, [&](GameAction& action) { complete = action.data<GameActionId::dyn_obj_unlock>()->on_unlocked; });
    level.creator.campaign.add_item(0, pooled("chest_key"));
    // The key is used up and the lock opened at once, but the change of state waits for the
    // callback. The object is disabled in the meantime, so further clicks cannot start a second
    // change.
    EXPECT_TRUE(chest->on_click());
    EXPECT_TRUE(level.creator.campaign.items(0).empty());  // used up
    EXPECT_FALSE(chest->state().locked);
    EXPECT_FALSE(chest->state().enable);
    EXPECT_TRUE(chest->unlock_pending());
    ASSERT_TRUE(complete);

    level.game.update(0.1f);
    EXPECT_EQ(chest->current_state_index(), 0u);  // still waiting for the unlocking
    complete();
    level.game.update(0.1f);
    EXPECT_EQ(chest->current_state_index(), 1u);
    complete();  // a second call changes nothing more
    // Had the repeated call requested another change, this update would have moved the index on to
    // 2.
    level.game.update(0.1f);
    EXPECT_EQ(chest->current_state_index(), 1u);
    EXPECT_TRUE(chest->state().enable);
    EXPECT_FALSE(chest->unlock_pending());
}

TEST_F(DynamicObjTest, AnUnlockCompletedWhileItIsAnnouncedChangesTheStateOnce)
{
    const auto chest = add_chest();
    chest->set_key_name("chest_key");
    // The subscriber calls back at once, while on_click is still announcing the unlock. If the
    // object marked itself as pending only after the announcement, the mark would stay set with
    // nobody left to clear it, and the object would wait for good.
    level.bus.subscribe(GameActionId::dyn_obj_unlock, [](GameAction& action) { action.data<GameActionId::dyn_obj_unlock>()->on_unlocked(); });
    level.creator.campaign.add_item(0, pooled("chest_key"));
    chest->on_click();
    EXPECT_FALSE(chest->unlock_pending());
    level.game.update(0.1f);
    EXPECT_EQ(chest->current_state_index(), 1u);

    // Saved and read back after the change: nothing is left to finish.
    testing::BytesOut out;
    // The requested change has been carried out by the update, so the record must hold index 1 and
    // no request. A leftover request would push the loaded object one state further.
    chest->save(out.stream());
    testing::BytesIn in(out.bytes());
    DynamicObj back;
    back.load(in.stream());
    EXPECT_FALSE(back.change_requested());
    EXPECT_EQ(back.current_state_index(), 1u);
}

TEST_F(DynamicObjTest, AnUnlockInterruptedByASaveFinishesAfterLoading)
{
    const auto chest = add_chest();
    chest->set_key_name("chest_key");
    level.creator.campaign.add_item(0, pooled("chest_key"));
    chest->on_click();  // nobody completes the unlock
    ASSERT_TRUE(chest->unlock_pending());

    // A callback cannot travel through stored bytes, so nobody could ever complete the unlock
    // after loading. The round trip therefore turns the pending unlock into a requested change and
    // enables the object again; the first update in the level then takes it from index 0 to 1.
    testing::BytesOut out;
    chest->save(out.stream());
    testing::BytesIn in(out.bytes());
    auto back = std::make_shared<DynamicObj>();
    back->load(in.stream());
    EXPECT_TRUE(back->state().enable);
    EXPECT_TRUE(back->change_requested());
    EXPECT_FALSE(back->unlock_pending());
    level.game.add_obj(back);
    level.game.update(0.1f);
    EXPECT_EQ(back->current_state_index(), 1u);
}

TEST_F(DynamicObjTest, AMiniGameUnlocksOnlyWhenWonAndTheKeyIsNotLookedAt)
{
    const auto chest = add_chest();
    chest->set_key_name("chest_key");
    // A mini-game takes precedence over a key: although the right key is held, the click posts
    // run_mini_game and leaves the lock to the outcome of that game.
    chest->set_mini_game("pick_lock", "lock_3");
    level.creator.campaign.add_item(0, pooled("chest_key"));

    EXPECT_TRUE(chest->on_click());
    const auto run = last_payload<GameActionId::run_mini_game>();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->mini_game_type, "pick_lock");
    EXPECT_EQ(run->mini_game_id, "lock_3");
    EXPECT_EQ(level.creator.campaign.items(0).size(), 1u);  // the key stays

    // A lost game changes nothing and posts no unlock. The same callback can be called again
    // afterwards, and only a win opens the lock.
    run->on_complete(false);
    EXPECT_TRUE(chest->state().locked);
    EXPECT_EQ(posted(GameActionId::dyn_obj_unlock), 0);
    run->on_complete(true);
    EXPECT_FALSE(chest->state().locked);
    const auto unlock = last_payload<GameActionId::dyn_obj_unlock>();
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->obj, chest.get());
}

TEST_F(DynamicObjTest, ObjectsLyingInItHoldItBackWhenItsDataAsks)
{
    data->change_state_only_if_no_child = true;
    const auto chest = add_chest();
    auto coin = std::make_shared<StaticObj>();
    // An owned object brings one position for each state of its owner, here three, in the order of
    // the states.
    coin->set_owner(chest, {Position(0, 0, {11, 1}, 2, 1), Position(0, 0, {21, 1}, 2, 1), Position(0, 0, {31, 1}, 2, 1)});
    level.game.add_obj(coin);

    EXPECT_FALSE(chest->on_click());
    EXPECT_EQ(chest->current_state_index(), 0u);
    level.game.remove_obj(coin.get());
    // Gives the level a pass after the removal without advancing any time; the chest can then be
    // clicked again.
    level.game.update(0.0f);
    EXPECT_TRUE(chest->on_click());
    EXPECT_EQ(chest->current_state_index(), 1u);
}

TEST_F(DynamicObjTest, ObjectsOnItFollowItsState)
{
    const auto chest = add_chest();
    const std::vector<Position> on_chest = {Position(0, 0, {11, 1}, 2, 1), Position(0, 0, {21, 1}, 2, 1),
                                            Position(0, 0, {31, 1}, 2, 1)};
    auto coin = std::make_shared<StaticObj>();
    coin->set_owner(chest, on_chest);
    level.game.add_obj(coin);
    // After each click and update the coin must sit at the position with the chest's index: x 21,
    // then 31, and 11 after the wrap to state 0.
    for (const std::uint32_t index : {1u, 2u, 0u}) {
        chest->on_click();
        level.game.update(0.1f);
        EXPECT_EQ(coin->position, on_chest[index]);
    }
}

TEST_F(DynamicObjTest, AStateInTheSeparateWindowIsLeftOnlyThroughTheWindow)
{
    const auto shape = std::make_shared<testing::CoveringShape>();
    level.creator.shape = shape;
    // Only the middle state belongs to the separate window. Entering it makes the chest the
    // level's window object, and leaving it must clear that entry again.
    const auto chest = add_chest({state(10, "closed"), state(20, "close_up", true), state(30, "open")});
    EXPECT_TRUE(chest->on_click());
    EXPECT_EQ(level.game.dyn_obj_in_separate_window().lock(), chest);
    EXPECT_FALSE(chest->on_click());  // the close-up ignores clicks on the object
    EXPECT_EQ(chest->current_state_index(), 1u);

    // on_click and change_state differ here: the first refuses in a close-up, the second still
    // moves the object on, from 1 to 2.
    chest->change_state();  // the window's own control
    EXPECT_EQ(chest->current_state_index(), 2u);
    EXPECT_TRUE(level.game.dyn_obj_in_separate_window().expired());
    EXPECT_EQ(shape->releases, 1);  // the close-up's picture is forgotten
}

TEST_F(DynamicObjTest, AnotherObjectTakingTheWindowMovesTheFirstOut)
{
    const auto chest = add_chest({state(10, "closed"), state(20, "close_up", true), state(30, "open")});
    const auto box = add_chest({state(50, "closed"), state(60, "close_up", true)}, "box_id");
    chest->on_click();
    kovra::testing::LogCapture log;
    // The window holds one object at a time. The chest is in it at index 1, so when the box enters
    // its own close-up the chest is sent on to index 2. The empty log shows that the hand-over
    // breaks no expectation on the way.
    box->on_click();
    EXPECT_EQ(chest->current_state_index(), 2u);
    EXPECT_EQ(level.game.dyn_obj_in_separate_window().lock(), box);
    EXPECT_EQ(log.text(), "");
}

TEST_F(DynamicObjTest, ACursorOverTheObjectSaysWhatAClickWouldDo)
{
    testing::use_one_window_and_plane(level.game);
    level.creator.shape = std::make_shared<testing::CoveringShape>();
    for (const char* id : {"closed", "close_up", "open"})
        level.presentation(id);

    // The kind depends on the state a click would lead to: a plain one gives open, one in the
    // separate window gives magnify. A lock gives open_locked instead of open. A disabled object,
    // or one already in the window, gives the usual cursor, because a click on it would do
    // nothing.
    const struct {
        const char* what;
        std::function<void(DynamicObj&)> prepare;
        std::vector<DynObjState> states;
        cursor_type expected;
    } cases[] = {
        {"open", nullptr, {state(0, "closed"), state(0, "open")}, cursor_type::open},
        {"magnify", nullptr, {state(0, "closed"), state(0, "close_up", true)}, cursor_type::magnify},
        {"locked", [](DynamicObj& o) { o.set_key_name("key"); }, {state(0, "closed"), state(0, "open")},
         cursor_type::open_locked},
        {"disabled", [](DynamicObj& o) { o.set_enable(false); }, {state(0, "closed"), state(0, "open")},
         cursor_type::usual},
        {"in the window", nullptr, {state(0, "close_up", true), state(0, "open")}, cursor_type::usual},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto chest = add_chest(c.states);
        if (c.prepare)
            c.prepare(*chest);
        level.game.update(0.1f);  // the hit map learns the object
        level.game.update(0.1f);
        EXPECT_EQ(level.game.cursor_kind(), static_cast<std::int32_t>(c.expected));
        // All cases place their object at x 0, so the old one has to be gone before the next is
        // added, or two objects would compete for the cursor.
        level.game.remove_obj(chest.get());
        level.game.update(0.1f);
    }
}

TEST_F(DynamicObjTest, EnablingPostsItsActionOnceAndAChangeOfADisabledObjectIsRefused)
{
    const auto chest = add_chest();
    // A state starts enabled, so this call changes nothing and posts nothing.
    chest->set_enable(true);
    EXPECT_EQ(posted(GameActionId::dyn_obj_enabled), 0);
    chest->set_enable(false);
    EXPECT_FALSE(chest->on_click());
    kovra::testing::LogCapture log;
    // on_click answers a disabled object with a plain false, whereas change_state treats it as a
    // broken precondition: it logs the failed expectation and leaves the index alone.
    chest->change_state();
    EXPECT_EQ(log.expectations("m_state.enable"), 1);
    EXPECT_EQ(chest->current_state_index(), 0u);
    // The action belongs to the step from disabled to enabled. The second call finds the object
    // enabled already, and the earlier disabling did not post it either, so the total is 1.
    chest->set_enable(true);
    chest->set_enable(true);
    EXPECT_EQ(posted(GameActionId::dyn_obj_enabled), 1);
    EXPECT_EQ(last_payload<GameActionId::dyn_obj_enabled>()->obj.lock(), chest);
}

TEST_F(DynamicObjTest, WithoutDynamicObjectDataItCyclesAndSaysSo)
{
    auto chest = std::make_shared<DynamicObj>();
    // No data is registered under this name, so the cast to dynamic object data fails and is
    // logged. The object then behaves as a cycling one, 0 to 1 and back to 0. The log is checked
    // for at least one report, since two clicks may run into the cast repeatedly.
    chest->set_name(pooled("unknown"));
    chest->set_states({state(10, "closed"), state(20, "open")});
    level.game.add_obj(chest);
    kovra::testing::LogCapture log;
    chest->on_click();
    chest->on_click();
    EXPECT_EQ(chest->current_state_index(), 0u);
    EXPECT_GE(log.expectations("dynamic_cast<const DynamicObjData*>(&data)"), 1);
}

TEST(DynamicObj, PositionsAreThoseOfItsStates)
{
    DynamicObj chest;
    chest.set_states({state(10, "closed"), state(20, "open")});
    // The current position is kept apart from those of the states. positions() therefore leaves
    // the 99 out, while for_each_position visits it first and the states after it, in order.
    chest.position = Position(0, 0, {99, 0}, 1, 1);
    EXPECT_EQ(chest.positions(), (std::vector<Position>{chest.states()[0].position, chest.states()[1].position}));
    std::vector<float> xs;
    chest.for_each_position([&](Position& p) {
        xs.push_back(p.point().x());
        p.set_level(p.level() + 1);
    });
    EXPECT_EQ(xs, (std::vector<float>{99, 10, 20}));
    // The states began at drawing level 1, so a 2 here proves that the callback was handed the
    // stored positions and not copies.
    EXPECT_EQ(chest.states()[1].position.level(), 2u);
    // An empty function is not skipped: calling it throws, as std::function does.
    EXPECT_THROW(chest.for_each_position(nullptr), std::bad_function_call);

    kovra::testing::LogCapture log;
    chest.set_states({});  // refused: the states stay
    EXPECT_EQ(log.expectations("!states.empty()"), 1);
    EXPECT_EQ(chest.states().size(), 2u);
}

TEST(DynamicObj, TravelsThroughAnObjectStreamByItsTypeName)
{
    DynamicObj chest;
    chest.name = pooled("chest");
    chest.set_id("chest_id");
    std::vector<DynObjState> states = {state(10, "closed"), state(20, "close_up", true)};
    states[0].movement = slide_right();
    states[1].place_id = 7;
    chest.set_states(states);
    chest.set_key_name("chest_key");
    chest.set_mini_game("pick_lock", "lock_3");
    chest.set_enable(false);
    // Unlike a click, next_state also moves a disabled object on. It puts the index at 1, so the
    // trip covers a value that a fresh object would not have by default.
    chest.next_state();

    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    out.write_object(&chest);
    ASSERT_TRUE(out);
    io::IStream in(&buffer);
    // Both streams work on the same buffer, so reading starts with a seek to the beginning; the
    // header has to be consumed before the object, in the order of writing.
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    // read_object hands over a raw pointer, which the unique_ptr takes into its ownership.
    std::unique_ptr<DynamicObj> back(in.read_object<DynamicObj>());
    ASSERT_TRUE(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name.str(), "chest");
    EXPECT_EQ(back->id(), "chest_id");
    EXPECT_EQ(back->states(), states);
    EXPECT_EQ(back->current_state_index(), 1u);
    // Compared with the sender's present value and not with a fixed false, since the change of
    // state came after the disabling.
    EXPECT_EQ(back->state().enable, chest.state().enable);
    EXPECT_TRUE(back->state().locked);
    EXPECT_EQ(back->key_name(), "chest_key");
    EXPECT_EQ(back->mini_game_type(), "pick_lock");
    EXPECT_EQ(back->mini_game_id(), "lock_3");
    EXPECT_EQ(back->position, states[1].position);
}

TEST(DynamicObj, StoredRecordFollowsTheMaterialObjectsRecord)
{
    DynamicObj chest;
    chest.set_id("c7");
    chest.set_states({state(10, "closed")});
    chest.set_key_name("k");

    // The nested parts are produced by their own writers, so this test pins only the order of the
    // parts and the fields that DynamicObj adds itself.
    testing::BytesOut material;
    chest.MaterialObj::save(material.stream());
    testing::BytesOut one_state;
    chest.states()[0].write(one_state.stream());
    testing::BytesOut manager;
    chest.interpolators().write(manager.stream());
    // Each text is a 32-bit length followed by its characters, so the id c7 takes a 2 and two
    // bytes. The states carry a 32-bit count in front. The locked byte is 1 because a key name was
    // set.
    const std::string expected = material.bytes() + testing::Bytes()
                                                        .u8(0)
                                                        .u32(2).text("c7")
                                                        .u32(1).text(one_state.bytes())
                                                        .u8(0).u32(0).u32(0).u8(1).u8(1)  // mode, index, enable, locked
                                                        .u32(1).text("k")
                                                        .u32(0).u32(0)  // no mini-game
                                                        .text(manager.bytes())
                                                        .u8(0).u8(0)  // no change requested, no unlock pending
                                                        .str();
    testing::BytesOut out;
    chest.save(out.stream());
    EXPECT_EQ(out.bytes(), expected);
}

TEST(DynamicObj, EveryCutOfAStoredRecordLoadsWithoutHarm)
{
    DynamicObj chest;
    std::vector<DynObjState> states = {state(10, "closed"), state(20, "open")};
    states[0].movement = slide_right();
    chest.set_states(states);
    chest.next_state();
    testing::BytesOut out;
    chest.save(out.stream());
    const std::string bytes = out.bytes();
    kovra::testing::LogCapture quiet;
    // Tries each proper prefix, from no bytes to one short of the whole; the full length is left
    // out because it would load without failing. The stream must report the failure each time, and
    // whatever states did arrive must still contain the current index.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        testing::BytesIn in(bytes.substr(0, length));
        DynamicObj back;
        back.load(in.stream());
        EXPECT_FALSE(in.stream());
        EXPECT_LE(back.states().size(), states.size());
        if (!back.states().empty()) {
            EXPECT_LT(back.current_state_index(), back.states().size());
        }
    }
}

TEST(DynamicObj, AStoredStateIndexPastTheStatesIsTakenBack)
{
    DynamicObj chest;
    chest.set_states({state(10, "closed"), state(20, "open")});
    chest.next_state();
    testing::BytesOut out;
    chest.save(out.stream());
    std::string bytes = out.bytes();

    // The state record follows the states: find the index 1 after the mode 0.
    const std::string mode_and_index = testing::Bytes().u8(0).u32(0).u32(1).str();
    // Searches from the end, because the same run of bytes may also occur inside the state records
    // stored ahead of it.
    const auto at = bytes.rfind(mode_and_index);
    ASSERT_NE(at, std::string::npos);
    // One byte and the 32-bit mode come first, 1 + 4 = 5 bytes, so offset 5 is the first byte of
    // the index. A 9 there points far past the two states; loading logs this and falls back to
    // index 0.
    bytes[at + 5] = 9;

    testing::BytesIn in(bytes);
    DynamicObj back;
    kovra::testing::LogCapture log;
    back.load(in.stream());
    EXPECT_EQ(log.expectations("m_state.index < m_states.size()"), 1);
    EXPECT_EQ(back.current_state_index(), 0u);
}

TEST_F(DynamicObjTest, LookupsFindObjectsByIdAndTellWhatCanBeReached)
{
    const auto chest = add_chest({state(10, "closed"), state(20, "close_up", true)});
    const auto twin = add_chest();  // the same id, later in the list
    auto coin = std::make_shared<StaticObj>();
    coin->set_owner(chest, {Position(), Position()});
    level.game.add_obj(coin);
    auto lamp = std::make_shared<StaticObj>();
    level.game.add_obj(lamp);

    // Two objects carry this id; the lookup returns the one added first.
    EXPECT_EQ(dyn_obj(level.game, "chest_id"), chest);
    EXPECT_FALSE(dyn_obj(level.game, "other"));
    // Lists what is owned by the object found: the coin is in, while the lamp, which has no owner,
    // is left out.
    const auto on_chest = objs_on_dyn_obj(level.game, "chest_id");
    ASSERT_EQ(on_chest.size(), 1u);
    EXPECT_EQ(on_chest[0].lock(), coin);

    EXPECT_TRUE(level.game.is_obj_accessible(*lamp));
    // While an object is in the separate window, it and what lies on it can be reached and the
    // rest cannot. The twin is refused despite its equal id, so reachability goes by the object
    // itself and not by its id.
    chest->on_click();  // into the separate window
    EXPECT_TRUE(level.game.is_obj_accessible(*chest));
    EXPECT_TRUE(level.game.is_obj_accessible(*coin));
    EXPECT_FALSE(level.game.is_obj_accessible(*lamp));
    EXPECT_FALSE(level.game.is_obj_accessible(*twin));
}

}  // namespace
}  // namespace kovra::game::logic
