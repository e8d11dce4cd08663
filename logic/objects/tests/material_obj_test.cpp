/*
 * Runs game objects inside a small test level and checks what they show, where they stand, what
 * they store and how they react. A test registers object data by name, starts the level, adds
 * objects that find their data through that name, and then clicks them, posts actions or advances
 * time. Results are read from the objects, from the actions the creator recorded and from the
 * captured log. Log texts are compared literally, so rewording a checked condition in the object
 * code breaks these tests.
 */
#include "logic/objects/material_obj.h"
#include "logic/testing/text_helpers.h"

#include "base/testing/log_capture.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/static_obj.h"
#include "logic/objects/tooltip_interface.h"
#include "logic/objects_data/obj_action_data_compound_set_part.h"
#include "logic/objects_data/obj_action_data_cursor_type.h"
#include "logic/objects_data/obj_action_set_state.h"
#include "logic/objects_data/obj_action_tooltip.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::LevelGame;

// The action data must be of the type that belongs to the action id. A null pointer is accepted
// here, which the click test uses to provoke a report.
ObjReaction reaction(ObjEventType event, ObjActionId id, std::shared_ptr<ObjActionData> data)
{
    ObjReaction r;
    r.event_type = event;
    r.action_type = id;
    r.action_data = std::move(data);
    return r;
}

// With obj left at its default the reacting object changes its own state; otherwise the object of
// that name changes. A given item must be among the player's items, or the reaction is skipped.
std::shared_ptr<ObjActionSetState> set_state(std::uint32_t index, const char* obj = "", const char* item = "")
{
    auto a = std::make_shared<ObjActionSetState>();
    a->state_index = index;
    a->obj_name = pooled(obj);
    a->item_required_obj_name = pooled(item);
    return a;
}

// Registers static object data with one state per presentation (each presentation registered too).
std::shared_ptr<StaticObjData> static_data(LevelGame& level, const char* name, std::vector<std::string> presentations)
{
    // The returned pointer is the registered data itself, not a copy: states and reactions a test
    // adds to it afterwards are seen by the objects.
    auto data = std::make_shared<StaticObjData>();
    data->name = pooled(name);
    for (const std::string& p : presentations) {
        level.presentation(p.c_str());
        data->states.push_back({pooled(p), {}});
    }
    level.register_data(data);
    return data;
}

// The name has to be set before add_obj, because joining the game is when the object looks up its
// data and builds its state statistics.
std::shared_ptr<StaticObj> add_static(LevelGame& level, const char* name)
{
    auto obj = std::make_shared<StaticObj>();
    obj->set_name(pooled(name));
    level.game.add_obj(obj);
    return obj;
}

// A compound object has two sources for what it shows, its state and its installed steps. The test
// changes them in turn and expects the later change to be visible each time.
TEST(MaterialObj, ShowsThePresentationThatChangedLast)
{
    LevelGame level;
    static_data(level, "door", {"door_closed", "door_open"});
    auto data = std::make_shared<CompoundObjData>();
    data->name = pooled("clock");
    data->states = {{pooled("clock_a"), {}}, {pooled("clock_b"), {}}};
    data->first_presentation_id = pooled("clock_empty");
    data->steps = {{pooled("hand"), pooled("clock_hand")}};
    level.register_data(data);
    level.start();

    auto door = add_static(level, "door");
    EXPECT_EQ(door->presentation_curr_name().str(), "door_closed");
    door->set_state_index(1);
    EXPECT_EQ(door->presentation_curr_name().str(), "door_open");
    door->set_state_index(7);  // past the states: the state shows nothing
    EXPECT_EQ(door->presentation_curr_name().str(), "");

    auto clock = std::make_shared<CompoundObj>();
    clock->set_name(data->name);
    clock->set_data(*data);
    level.game.add_obj(clock);
    EXPECT_EQ(clock->presentation_curr_name().str(), "clock_empty");  // both changed: its own wins
    // The click can only install the hand if the player has it, so the item is added first. The
    // step then replaces clock_empty with clock_hand.
    level.creator.campaign.add_item(0, pooled("hand"));
    EXPECT_TRUE(clock->on_click());
    EXPECT_EQ(clock->presentation_curr_name().str(), "clock_hand");
    // Now the state is the later change, so its presentation covers the installed step.
    clock->set_state_index(1);
    EXPECT_EQ(clock->presentation_curr_name().str(), "clock_b");
}

// Joining the game creates one statistics entry for each state, and its number of part flags comes
// from that state's presentation. A presentation that is not compound gives no flags.
TEST(MaterialObj, AttachBuildsStatisticsFromTheStatesPresentations)
{
    LevelGame level;
    auto data = static_data(level, "chest", {"chest_plain", "chest_parts"});
    level.presentation("chest_parts").out_type = out_compound;
    level.presentation("chest_parts").compound_out_data.parts.resize(3);
    // This state names a presentation that was not registered. It still gets an entry, an empty
    // one, so that indexes of states and statistics stay equal, and the problem is reported once.
    data->states.push_back({pooled("chest_unregistered"), {}});
    level.start();

    // The capture has to begin before the object is added, since the report is made while it
    // attaches.
    kovra::testing::LogCapture log;
    auto chest = add_static(level, "chest");
    EXPECT_EQ(log.count("EXPECT: game()->objs_data_manager().presentation_exists(presentation_name)\n"), 1)
        << log.text();
    ASSERT_EQ(chest->states_stats().size(), 3u);
    EXPECT_TRUE(chest->states_stats()[0].compound_parts_stats.empty());
    EXPECT_EQ(chest->states_stats()[1].compound_parts_stats, std::vector<bool>(3, false));
    EXPECT_TRUE(chest->states_stats()[2].compound_parts_stats.empty());

    log.clear();
    // Index 5 is past the three entries. The lookup reports it and hands back empty statistics
    // instead of reading outside the list.
    chest->set_state_index(5);
    EXPECT_TRUE(chest->presentation_curr_stats().compound_parts_stats.empty());
    EXPECT_EQ(log.count("EXPECT: state_index() < m.states_stats.size() || m.states_stats.empty()\n"), 1);
}

TEST(MaterialObj, PlaneBoxAndPositions)
{
    LevelGame level;
    static_data(level, "cup", {"cup"});
    level.game.planes() = make_planes(std::vector<math::Point2i>{{1024, 768}}, 1024, 768);
    level.start();
    auto cup = add_static(level, "cup");
    cup->position.set_plane(0);
    const math::Rect2<float> box = cup->plane_box();
    EXPECT_EQ(box.left(), 100);
    EXPECT_EQ(box.top(), 50);
    EXPECT_EQ(box.width(), 40);
    EXPECT_EQ(box.height(), 40);

    // This object never joins a game; the rest of the test shows that positions and owners work
    // without one.
    StaticObj detached;
    EXPECT_EQ(detached.plane_box(), math::Rect2<float>());  // no shape

    const Position own(0, -1, {1, 2}, 3, 1);
    detached.set_position(own);
    // Without an owner the list consists of the object's own position.
    EXPECT_EQ(detached.positions(), std::vector<Position>{own});
    int visits = 0;
    detached.for_each_position([&](Position&) { ++visits; });
    EXPECT_EQ(visits, 1);

    const std::vector<Position> on_owner = {Position(0, -1, {5, 5}, 1, 1), Position(0, -1, {6, 6}, 1, 1),
                                            Position(0, -1, {7, 7}, 1, 1)};
    auto shelf = std::make_shared<DynamicObj>();
    // The states are numbered 0 to 3 while the positions end at index 2, which sets up the last
    // check of this test.
    shelf->set_states(std::vector<DynObjState>(4));  // one state more than the object has positions for
    // The object refers to its owner weakly, so the test's own pointer is what keeps the shelf
    // alive.
    detached.set_owner(shelf, on_owner);
    EXPECT_EQ(detached.positions(), on_owner);
    std::vector<float> xs;
    detached.for_each_position([&](Position& p) { xs.push_back(p.point().x()); });
    // positions() now returns the owner's list alone, but for_each_position visits the object's
    // own position first and then that list. The own x is still 1 because setting an owner does
    // not move the object; the next on_update does.
    EXPECT_EQ(xs, (std::vector<float>{1, 5, 6, 7}));
    // A null callback is not filtered out: calling an empty std::function throws.
    EXPECT_THROW(detached.for_each_position(nullptr), std::bad_function_call);

    // The shelf starts in state 0, so two steps lead to state 2 and on_update copies on_owner[2]
    // into the object.
    shelf->next_state();
    shelf->next_state();  // the owner's state places the object
    detached.on_update(0.1f);
    EXPECT_EQ(detached.position, on_owner[2]);
    shelf->next_state();  // no position for that state: it stays
    detached.on_update(0.1f);
    EXPECT_EQ(detached.position, on_owner[2]);
}

// The first half writes and reads a current record. The second half cuts the same bytes down to a
// version-0 record and checks that fields it lacks keep the values the object had before loading.
TEST(MaterialObj, RecordRoundTripsAndOlderVersionsKeepDefaults)
{
    StaticObj obj;
    obj.name = pooled("lamp");
    obj.shadow_name = pooled("lamp_shadow");
    obj.shadow_shift = {2, -3};
    obj.position = Position(1, 0, {10, 20}, 4, 1);
    obj.lit = true;
    obj.set_state_index(1);
    ObjCreationData creation;
    creation.obj_name = pooled("lamp");
    obj.set_creation_data(creation);

    testing::BytesOut out;
    obj.save(out.stream());
    const std::string bytes = out.bytes();

    testing::BytesIn in(bytes);
    StaticObj back;
    back.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(back.name, obj.name);
    EXPECT_EQ(back.shadow_name, obj.shadow_name);
    EXPECT_EQ(back.shadow_shift, obj.shadow_shift);
    EXPECT_EQ(back.position, obj.position);
    EXPECT_TRUE(back.lit);
    EXPECT_EQ(back.state_index(), 1u);
    EXPECT_EQ(back.creation_data(), creation);
    EXPECT_TRUE(back.owner().expired());

    // The same object as a version-0 record: it ends after the creation data.
    testing::BytesOut head;
    creation.write(head.stream());
    const std::string creation_bytes = head.bytes();
    const std::size_t version_at = 1;  // after the Obj record's version byte
    // The creation data is located by searching for its own bytes, so the cut stays right if the
    // fields before it change in length. What follows it belongs to newer versions.
    std::string old = bytes.substr(0, bytes.find(creation_bytes) + creation_bytes.size());
    old[version_at] = 0;
    // The cut also removed the part that the static object writes after its base record, so a
    // version byte for it has to be added again.
    old += '\x05';  // the static object's own version: any value loads
    testing::BytesIn old_in(old);
    StaticObj old_back;
    // A state other than the default is set before loading. Had loading reset the index, the check
    // for 3 below would fail.
    old_back.set_state_index(3);
    old_back.load(old_in.stream());
    EXPECT_TRUE(old_in.stream());
    EXPECT_EQ(old_back.position, obj.position);
    EXPECT_EQ(old_back.state_index(), 3u);  // not in the record: kept
    EXPECT_TRUE(old_back.states_stats().empty());
}

// The column used stands for two things that must agree: the value on_click returns and whether a
// light_source_change action is posted. A click that changes nothing reports false and posts
// nothing.
TEST(MaterialObj, LightSwitchOnClick)
{
    const struct {
        const char* what;
        bool lit;
        const char* key;
        bool turn_off_available;
        bool item_with_key;
        bool lit_after;
        bool used;
    } cases[] = {
        {"lights without a key", false, "", false, false, true, true},
        {"needs a fitting item", false, "fire", false, false, false, false},
        {"lights with the fitting item, using it", false, "fire", false, true, true, true},
        {"goes out when allowed", true, "", true, false, false, true},
        {"stays lit otherwise", true, "", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelGame level;
        static_data(level, "candle", {"candle"});
        level.presentation("candle").light_source = std::make_shared<presentation_data::LightSource>();
        level.presentation("candle").light_source->turn_on_obj_key = c.key;
        level.presentation("candle").light_source->turn_off_available = c.turn_off_available;
        static_data(level, "match", {"match_box"});
        // An item fits through the keys of its presentation, not through its name: the item match
        // shows match_box, which carries the key fire that the candle asks for.
        level.presentation("match_box").keys.add("fire");
        level.start();
        if (c.item_with_key)
            level.creator.campaign.add_item(0, pooled("match"));
        auto candle = add_static(level, "candle");
        candle->lit = c.lit;
        // Actions posted while the objects were set up are dropped, so the comparison below sees
        // only those of the click.
        level.creator.posted.clear();

        EXPECT_EQ(candle->on_click(), c.used);
        EXPECT_EQ(candle->lit, c.lit_after);
        EXPECT_EQ(level.posted_ids(), c.used ? std::vector<GameActionId>{GameActionId::light_source_change} : std::vector<GameActionId>{});
        // Without an item the list was empty from the start; in the third case this shows that the
        // match was taken from the player.
        EXPECT_TRUE(level.creator.campaign.items(0).empty());  // a fitting item is used up
    }
}

// One click walks the whole list of the current state. A reaction that cannot run does not stop
// those after it, as the box and the cursor show.
TEST(MaterialObj, ClickReactionsRunInOrder)
{
    LevelGame level;
    auto door = static_data(level, "door", {"door_closed", "door_open", "door_broken"});
    static_data(level, "box", {"box_closed", "box_open"});
    auto cursor = std::make_shared<ObjActionData_CursorType>();
    cursor->cursor_type = cursor_type::open;
    // The seven entries in order: skipped for want of the crowbar, skipped as another event, box
    // to state 1, cursor to open, then three faulty ones that are an invalid id, an unknown target
    // and absent data.
    door->states[0].reactions = {
        reaction(ObjEventType::click, ObjActionId::set_state, set_state(1, "", "crowbar")),  // lacks the item
        reaction(ObjEventType::take, ObjActionId::set_state, set_state(2)),                 // another event
        reaction(ObjEventType::click, ObjActionId::set_state, set_state(1, "box")),
        reaction(ObjEventType::click, ObjActionId::set_cursor_type, cursor),
        reaction(ObjEventType::click, ObjActionId::invalid, nullptr),
        reaction(ObjEventType::click, ObjActionId::set_state, set_state(1, "missing")),
        reaction(ObjEventType::click, ObjActionId::set_state, nullptr),
    };
    level.start();
    auto door_obj = add_static(level, "door");
    auto box = add_static(level, "box");
    // has_reaction looks at the event type alone: the click entries count even though the first of
    // them cannot run yet.
    EXPECT_TRUE(door_obj->has_reaction({nullptr, ObjEventType::click}));
    EXPECT_FALSE(door_obj->has_reaction({nullptr, ObjEventType::cursor_pointing}));

    kovra::testing::LogCapture log;
    EXPECT_FALSE(door_obj->on_click());  // reactions do not count as using the click
    EXPECT_EQ(door_obj->state_index(), 0u);
    EXPECT_EQ(box->state_index(), 1u);
    EXPECT_EQ(level.game.cursor_kind(), static_cast<std::int32_t>(cursor_type::open));
    // Comparing the whole text shows two things: the faulty entries report in list order, and the
    // two skipped ones at the front say nothing.
    EXPECT_EQ(log.text(), "EXPECT: invalid action id\nEXPECT: obj_dst\nEXPECT: data\n");

    // With the item the first reaction changes the state; the walk goes on over the old list.
    level.creator.campaign.add_item(0, pooled("crowbar"));
    door_obj->on_click();
    EXPECT_EQ(door_obj->state_index(), 1u);
    // Running a reaction that requires an item takes that item from the player.
    EXPECT_TRUE(level.creator.campaign.items(0).empty());
}

TEST(MaterialObj, AnimationAndTakeActionsRunTheirReactions)
{
    LevelGame level;
    auto data = static_data(level, "bird", {"bird_sit", "bird_fly", "bird_gone"});
    data->states[0].reactions = {reaction(ObjEventType::animation_has_played, ObjActionId::set_state, set_state(1))};
    data->states[1].reactions = {reaction(ObjEventType::take, ObjActionId::set_state, set_state(2))};
    level.start();
    auto bird = add_static(level, "bird");
    // Both objects have the same name and the same data, so only the pointer in the action can
    // tell them apart.
    auto other = add_static(level, "bird");

    kovra::testing::LogCapture log;
    // Both birds receive the action and each reports the absent payload, which makes two reports.
    level.game.post_action(GameAction(GameActionId::obj_pointer));  // no payload
    EXPECT_EQ(log.count("EXPECT: game_action.data<GameActionData_Value<boost::weak_ptr<logic::MaterialObj> > >()\n"),
              2);
    // This pointer action stands for a finished animation: the bird it names runs its
    // animation_has_played reaction and goes from state 0 to 1.
    level.game.post_action(GameAction::with<GameActionId::obj_pointer>(std::make_shared<GameActionData_Value<std::weak_ptr<MaterialObj>>>(bird)));
    EXPECT_EQ(bird->state_index(), 1u);
    EXPECT_EQ(other->state_index(), 0u);
    // The bird is in state 1 now, and the take reaction belongs to that state's list. Sent before
    // the animation action, it would have found nothing to run.
    level.game.post_action(GameAction::with<GameActionId::take_obj>(std::make_shared<GameActionTakeObj>(bird.get(), false)));
    EXPECT_EQ(bird->state_index(), 2u);
    EXPECT_EQ(other->state_index(), 0u);
}

// Three limits hold a tooltip back: one is still open, fewer than dtime seconds have passed since
// the last one closed, or it has been shown times_num times. The test meets them in that order.
TEST(MaterialObj, TooltipShowsAtMostItsTimesAndNotTooSoon)
{
    LevelGame level;
    auto data = static_data(level, "sign", {"sign"});
    auto tooltip = std::make_shared<ObjActionTooltip>();
    tooltip->lang_xml_path = "tips/sign";
    tooltip->times_num = 2;
    tooltip->dtime = 3;
    data->states[0].reactions = {reaction(ObjEventType::click, ObjActionId::tooltip, tooltip)};
    level.start();
    auto sign = add_static(level, "sign");

    std::vector<std::shared_ptr<GameActionCreateTooltip>> shown;
    // The subscriber plays the part of the screen and only records the requests. The named
    // variable keeps the subscription object alive to the end of the test.
    [[maybe_unused]] const auto connection = level.bus.subscribe(GameActionId::create_tooltip, [&](GameAction& action) {
        shown.push_back(action.data<GameActionId::create_tooltip>());
    });
    const auto close_last = [&] {
        // The action carries the closing callback as a weak pointer, so the receiver has to lock
        // it before the call. ASSERT_TRUE returns from this lambda only, not from the test.
        const auto close = shown.back()->on_closed.lock();
        ASSERT_TRUE(close);
        (*close)();
    };
    kovra::testing::LogCapture log;
    sign->on_click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->skin_path, "menu/game/objs/tooltip");
    EXPECT_EQ(shown[0]->text_key, "tips/sign");
    // With the 40 by 40 box at (100, 50), x is 100 + 20 and y is 50 + 20.
    EXPECT_EQ(shown[0]->x, 120);  // the centre of the visible box, truncated
    EXPECT_EQ(shown[0]->y, 70);
    EXPECT_EQ(log.count("EXPECT: !action_data->tooltip_intertface.expired()\n"), 1);  // no GUI here

    sign->on_click();  // still on screen
    EXPECT_EQ(shown.size(), 1u);
    close_last();
    // Time counts from the closing, not from the showing: 2 seconds are less than dtime 3, and the
    // next 1.5 make 3.5.
    level.game.update(2.0f);
    sign->on_click();  // within dtime of the closing
    EXPECT_EQ(shown.size(), 1u);
    level.game.update(1.5f);
    sign->on_click();
    EXPECT_EQ(shown.size(), 2u);
    close_last();
    // Ten seconds rule out the waiting time, so only the limit of two showings can refuse this
    // click.
    level.game.update(10.0f);
    sign->on_click();  // shown twice already
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(log.count("EXPECT: data.times_num == times_num && data.tooltip_exists\n"), 0);
}

TEST(MaterialObj, AnObjectLeavingTheGameClosesItsTooltip)
{
    LevelGame level;
    auto data = static_data(level, "sign", {"sign"});
    auto tooltip = std::make_shared<ObjActionTooltip>();
    data->states[0].reactions = {reaction(ObjEventType::click, ObjActionId::tooltip, tooltip)};
    level.start();
    auto sign = add_static(level, "sign");
    // The play screen's tooltip: it hands out its close handle and keeps it.
    int closed = 0;
    // The object sees the tooltip through a weak handle, so the screen's side must own it. Here
    // this variable does.
    auto screen_tooltip = std::make_shared<TooltipInterface>([&closed] { ++closed; });
    [[maybe_unused]] const auto connection = level.bus.subscribe(GameActionId::create_tooltip, [&](GameAction& action) {
        // Writing the handle into the action is how the object learns of the tooltip it has to
        // close later.
        action.data<GameActionId::create_tooltip>()->tooltip_intertface = screen_tooltip;
    });
    sign->on_click();
    // Removal takes two calls: one for the object, and one that clears out what is marked. The
    // tooltip must have closed exactly once after both.
    level.game.remove_obj(sign.get());
    level.game.remove_marked_objs();
    EXPECT_EQ(closed, 1);
}

TEST(MaterialObj, CompoundPartsGoInInOrderWhenAsked)
{
    LevelGame level;
    auto candlestick = static_data(level, "candlestick", {"candlestick"});
    level.presentation("candlestick").out_type = out_compound;
    level.presentation("candlestick").compound_out_data.parts.resize(2);
    // With this flag a part is accepted only after those before it, so part 1 is refused until
    // part 0 is in.
    level.presentation("candlestick").compound_out_data.install_parts_in_order = true;
    level.start();
    auto obj = add_static(level, "candlestick");

    EXPECT_FALSE(obj->can_set_compound_part(1));
    EXPECT_TRUE(obj->can_set_compound_part(0));
    obj->set_compound_part(0);
    EXPECT_FALSE(obj->can_set_compound_part(0));  // installed already
    EXPECT_TRUE(obj->can_set_compound_part(1));

    kovra::testing::LogCapture log;
    // The valid indexes are 0 and 1. Index 2 fails the size check and is reported as a wrong call,
    // besides being refused.
    EXPECT_FALSE(obj->can_set_compound_part(2));
    EXPECT_EQ(log.count("EXPECT: presentation_data && presentation_data->out_type == presentation_data::out_compound "
                        "&& part_index < presentation_data->compound_out_data.parts.size() && part_index < "
                        "presentation_curr_stats().compound_parts_stats.size()\n"),
              1)
        << log.text();
}

TEST(MaterialObj, CompoundSetPartInstallsAndRemovesTheActingObject)
{
    LevelGame level;
    static_data(level, "vase", {"vase"});
    level.presentation("vase").out_type = out_compound;
    level.presentation("vase").compound_out_data.parts.resize(2);
    auto flower = static_data(level, "flower", {"flower"});
    // The vase has parts 0 and 1, so the first reaction names its last part and the second one a
    // part past the end.
    for (std::uint32_t part : {1u, 2u}) {
        auto action = std::make_shared<ObjActionDataCompoundSetPart>();
        action->compound_obj_name = pooled("vase");
        action->part_index = part;
        action->need_appear_compound_part_and_disappear_obj = true;
        flower->states[0].reactions.push_back(reaction(ObjEventType::click, ObjActionId::compound_set_part, action));
    }
    level.start();
    auto vase = add_static(level, "vase");
    auto flower_obj = add_static(level, "flower");
    level.creator.posted.clear();

    kovra::testing::LogCapture log;
    flower_obj->on_click();  // part 1 goes in; part 2 does not exist
    EXPECT_EQ(vase->states_stats()[0].compound_parts_stats, (std::vector<bool>{false, true}));
    // A single action means that the failed second reaction announced nothing.
    ASSERT_EQ(level.posted_ids(), std::vector<GameActionId>{GameActionId::set_compound_part});
    const auto payload = level.creator.posted[0]->data<GameActionId::set_compound_part>();
    EXPECT_EQ(payload->obj.lock(), flower_obj);
    EXPECT_EQ(payload->part_index, 1u);
    EXPECT_TRUE(payload->need_appear_compound_part_and_disappear_obj);
    // The flower leaves the game once marked objects are cleared, while the vase that received the
    // part stays.
    level.game.remove_marked_objs();
    EXPECT_FALSE(level.game.obj_shared_ptr(flower_obj.get()));
    EXPECT_TRUE(level.game.obj_shared_ptr(vase.get()));
}

}  // namespace
}  // namespace kovra::game::logic
