/*
 * Pins the tie between an action id and its payload class, first at compile time and then at run
 * time. The static_asserts state which classes the tested ids accept and return, and fix some id
 * numbers. The tests then read payloads under right and wrong ids and send actions through a
 * registry, where handlers write answers into the shared payload. LogCapture tells the quiet empty
 * result of an absent payload from the logged one of a wrong id.
 */
#include "logic/actions/game_action.h"

#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_packet_client.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <concepts>

namespace kovra::game::logic {
namespace {

using Id = GameActionId;

// What compiles: an id is posted with, and read as, exactly the payload class the catalogue binds.
template <GameActionId A, class P>
concept PostableWith = requires(std::shared_ptr<P> payload) { GameAction::with<A>(payload); };
// The action is const here, so data must be callable on a const action. Convertibility is enough:
// a public base class of the payload would satisfy the concept too.
template <GameActionId A, class P>
concept ReadableAs = requires(const GameAction& action) {
    { action.data<A>() } -> std::convertible_to<std::shared_ptr<P>>;
};

static_assert(PostableWith<Id::take_obj, GameActionTakeObj>);
static_assert(!PostableWith<Id::take_obj, GameActionBeforeTakeObj>);
static_assert(!PostableWith<Id::before_take_obj, GameActionData_Bool>);
// Two instances of one template are unrelated classes, so a value of bool does not pass for this
// id's payload.
static_assert(!PostableWith<Id::interface_value_1, GameActionData_Value<bool>>);
static_assert(!PostableWith<Id::tip_used, GameActionData_Bool>);  // an id without payload takes none
static_assert(PostableWith<Id::take_obj_confirmed, GameActionData_Bool>);
static_assert(PostableWith<Id::may_complete_mission, GameActionData_Bool>);
static_assert(ReadableAs<Id::take_obj, GameActionTakeObj>);
static_assert(!ReadableAs<Id::take_obj, GameActionBeforeTakeObj>);
static_assert(!ReadableAs<Id::interface_flag, GameActionData_Value<int>>);
static_assert(!ReadableAs<Id::mission_complete, GameActionData>);  // nothing to read

// The numbers that logs, demos and lesson data use stay as they were.
static_assert(action_number(Id::take_obj) == 9 && action_number(Id::bad_click) == 25 &&
              action_number(Id::game_packet_sender_request) == 34 && action_number(Id::sender_destroyed) == 45 &&
              action_number(Id::start_dialog) == 64);
// 64 is the highest id; 65 and -1 are the nearest numbers outside the range and must give an empty
// result.
static_assert(game_action_id(64) == Id::start_dialog && !game_action_id(65) && !game_action_id(-1));

TEST(GameAction, PayloadIsHandedOutOnlyForItsOwnId)
{
    kovra::testing::LogCapture log;
    const GameAction action = GameAction::with<Id::take_obj>(std::make_shared<GameActionTakeObj>(nullptr, true));
    ASSERT_TRUE(action.data<Id::take_obj>());
    EXPECT_TRUE(action.data<Id::take_obj>()->item);
    // Checked before the wrong read below, so that a complaint from the correct reads cannot hide
    // among the later lines.
    EXPECT_EQ(log.count("EXPECT: "), 0);

    // The wrong id gives an empty pointer, and the log names the action's own number first and the
    // requested one second.
    EXPECT_FALSE(action.data<Id::before_take_obj>());
    EXPECT_EQ(log.count("EXPECT: action 9 read as action 8"), 1) << log.text();
}

TEST(GameAction, MissingPayloadIsEmptyWithoutComplaint)
{
    kovra::testing::LogCapture log;
    const GameAction action(Id::take_obj);
    // The id matches and only the payload is absent, which is a normal state: actions posted by id
    // alone look like this.
    EXPECT_FALSE(action.data<Id::take_obj>());
    EXPECT_EQ(action.number(), 9);
    EXPECT_EQ(log.text(), "");
}

// Two-way payloads: the listener answers in the payload and the sender reads it back.
TEST(GameActionPayloads, ListenersAnswerThroughThePayload)
{
    GamePacketSender sender;
    GamePacketClient listener(&sender);
    // These handlers use the payload without a null test, which holds because each action sent
    // below carries one.
    listener.subscribe(Id::on_click, [](GameAction& a) { a.data<Id::on_click>()->proceed = false; });
    listener.subscribe(Id::before_take_obj, [](GameAction& a) { a.data<Id::before_take_obj>()->allowed = false; });
    listener.subscribe(Id::bad_click, [](GameAction& a) { a.data<Id::bad_click>()->reset_after_foul = false; });
    listener.subscribe(Id::bonus_good_clicks_due, [](GameAction& a) { a.data<Id::bonus_good_clicks_due>()->prize = 300; });

    // The test keeps its own pointers to the payloads; the actions share them, so the answers can
    // be read here after the sends.
    auto click = std::make_shared<GameActionData_OnClick>();
    auto before_take = std::make_shared<GameActionBeforeTakeObj>(nullptr, 2);
    auto bad_click = std::make_shared<GameActionData_BadClick>();
    auto bonus = std::make_shared<GameActionData_BonusGoodClicks>();
    EXPECT_TRUE(click->proceed);
    EXPECT_TRUE(before_take->allowed);
    EXPECT_EQ(bonus->prize, 0);
    // send takes a non-const reference, so the actions need to be named objects and not
    // temporaries.
    GameAction sends[] = {GameAction::with<Id::on_click>(click), GameAction::with<Id::before_take_obj>(before_take),
                          GameAction::with<Id::bad_click>(bad_click), GameAction::with<Id::bonus_good_clicks_due>(bonus)};
    for (GameAction& action : sends)
        sender.send(action);
    EXPECT_FALSE(click->proceed);
    EXPECT_FALSE(before_take->allowed);
    // The fields that no handler wrote, element here and count_error below, keep the values they
    // had before the send.
    EXPECT_EQ(before_take->element, 2);
    EXPECT_TRUE(bad_click->count_error);
    EXPECT_FALSE(bad_click->reset_after_foul);
    EXPECT_EQ(bonus->prize, 300);
}

TEST(GameActionPayloads, AnimationCarriesItsEntryAndACopyOfThePosition)
{
    GamePacketSender sender;
    GamePacketClient play_screen(&sender);
    std::string played;
    Position where;
    float seconds = 0;
    play_screen.subscribe(Id::animation, [&](GameAction& a) {
        const auto data = a.data<Id::animation>();
        // ASSERT_TRUE returns from the lambda only, not from the test. After a failure the
        // variables keep their initial values and the checks at the end fail as well.
        ASSERT_TRUE(data);
        played = data->file_name;
        where = data->position;
        seconds = data->animation_time;
    });
    Position object_position(0, 2, {30, 40}, 5, 1);
    object_position.set_presentation_name("clock");
    GameAction action =
        GameAction::with<Id::animation>(std::make_shared<GameActionAnimation>("anim/clock.a3d", object_position, 2.5f));
    object_position.set_level(9);  // the object moves on; the payload keeps where it started
    sender.send(action);
    EXPECT_EQ(played, "anim/clock.a3d");
    EXPECT_EQ(where.level(), 5u);
    EXPECT_EQ(where.presentation_name(), "clock");
    // Exact comparison works because 2.5 has an exact binary form and is only copied on the way.
    EXPECT_EQ(seconds, 2.5f);
}

TEST(GameActionPayloads, RegistryRequestWithoutPlayScreenComesBackEmpty)
{
    GamePacketSender sender;
    auto request = std::make_shared<GameActionData_GamePacketSender>();
    GameAction action = GameAction::with<Id::game_packet_sender_request>(request);
    // No handler is subscribed yet, so the null pointer in the payload is how the asker learns
    // that nobody answered.
    sender.send(action);
    EXPECT_EQ(request->game_packet_sender, nullptr);

    GamePacketClient play_screen(&sender);
    play_screen.subscribe(Id::game_packet_sender_request, [&](GameAction& a) {
        if (auto data = a.data<Id::game_packet_sender_request>())
            data->game_packet_sender = &sender;
    });
    // The same action can be sent again: the registry keeps its progress in its own records, and
    // the answer lands in the payload that request still points to.
    sender.send(action);
    EXPECT_EQ(request->game_packet_sender, &sender);
}

// A handler that reads another id's payload (a handler bound to the wrong id) finds none.
TEST(GameActionPayloads, PayloadReadUnderAnotherIdReachesTheHandlerAsMissing)
{
    kovra::testing::LogCapture log;
    GamePacketSender sender;
    GamePacketClient listener(&sender);
    bool answered = false;
    listener.subscribe(Id::take_obj_confirmed, [&](GameAction& a) {
        // Both ids carry GameActionData_Bool, so the class alone would fit. The id decides, and
        // the read comes back empty.
        const auto data = a.data<Id::may_complete_mission>();
        if (!KOVRA_EXPECT(data))
            return;
        data->value = false;
        answered = true;
    });
    auto answer = std::make_shared<GameActionData_Bool>(true);
    GameAction confirmed = GameAction::with<Id::take_obj_confirmed>(answer);
    sender.send(confirmed);
    EXPECT_FALSE(answered);
    // The handler returned before its write, so the answer keeps the true it was created with.
    EXPECT_TRUE(answer->value);
    // One line comes from data, which reports the mismatched id, and one from KOVRA_EXPECT in the
    // handler. The next check counts the second by its full text.
    EXPECT_EQ(log.count("EXPECT: "), 2) << log.text();
    EXPECT_EQ(log.count("EXPECT: data\n"), 1) << log.text();
}

}  // namespace
}  // namespace kovra::game::logic
