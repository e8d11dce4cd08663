#include "logic/actions/game_action.h"

#include "base/report.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/actions/game_packet_client.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

TEST(GameAction, PayloadIsHandedOutOnlyAsItsOwnClass)
{
    kovra::testing::LogCapture log;
    const GameAction action(9, std::make_shared<GameActionTakeObj>(nullptr, true));
    ASSERT_TRUE(action.data<GameActionTakeObj>());
    EXPECT_TRUE(action.data<GameActionTakeObj>()->item);
    EXPECT_TRUE(action.data<GameActionData>());
    EXPECT_EQ(log.count("EXPECT: "), 0);

    EXPECT_FALSE(action.data<GameActionBeforeTakeObj>());
    EXPECT_EQ(log.count("EXPECT: "), 1) << log.text();
    EXPECT_NE(log.text().find("GameActionTakeObj"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("GameActionBeforeTakeObj"), std::string::npos) << log.text();
}

TEST(GameAction, MissingPayloadIsEmptyWithoutComplaint)
{
    kovra::testing::LogCapture log;
    const GameAction action(45);
    EXPECT_FALSE(action.data<GameActionTakeObj>());
    EXPECT_EQ(log.text(), "");
}

TEST(GameAction, ValuePayloadsAreDistinctClasses)
{
    kovra::testing::LogCapture log;
    const GameAction action(55, std::make_shared<GameActionData_Value<int>>(7));
    ASSERT_TRUE(action.data<GameActionData_Value<int>>());
    EXPECT_EQ(action.data<GameActionData_Value<int>>()->value, 7);
    EXPECT_FALSE(action.data<GameActionData_Value<bool>>());
    EXPECT_EQ(log.count("EXPECT: "), 1);
}

// Two-way payloads: the listener answers in the payload and the sender reads it back.
TEST(GameActionPayloads, ListenersAnswerThroughThePayload)
{
    GamePacketSender sender;
    GamePacketClient listener(&sender);
    listener.subscribe(26, [](GameAction& a) { a.data<GameActionData_OnClick>()->proceed = false; });
    listener.subscribe(8, [](GameAction& a) { a.data<GameActionBeforeTakeObj>()->allowed = false; });
    listener.subscribe(25, [](GameAction& a) { a.data<GameActionData_BadClick>()->reset_after_foul = false; });
    listener.subscribe(36, [](GameAction& a) { a.data<GameActionData_BonusGoodClicks>()->prize = 300; });

    auto click = std::make_shared<GameActionData_OnClick>();
    auto before_take = std::make_shared<GameActionBeforeTakeObj>(nullptr, 2);
    auto bad_click = std::make_shared<GameActionData_BadClick>();
    auto bonus = std::make_shared<GameActionData_BonusGoodClicks>();
    EXPECT_TRUE(click->proceed);
    EXPECT_TRUE(before_take->allowed);
    EXPECT_EQ(bonus->prize, 0);
    const std::pair<std::int32_t, std::shared_ptr<GameActionData>> sends[] = {
        {26, click}, {8, before_take}, {25, bad_click}, {36, bonus}};
    for (const auto& [id, payload] : sends) {
        GameAction action(id, payload);
        sender.send(action);
    }
    EXPECT_FALSE(click->proceed);
    EXPECT_FALSE(before_take->allowed);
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
    play_screen.subscribe(3, [&](GameAction& a) {
        const auto data = a.data<GameActionAnimation>();
        ASSERT_TRUE(data);
        played = data->file_name;
        where = data->position;
        seconds = data->animation_time;
    });
    Position object_position(0, 2, {30, 40}, 5, 1);
    object_position.set_presentation_name("clock");
    GameAction action(3, std::make_shared<GameActionAnimation>("anim/clock.a3d", object_position, 2.5f));
    object_position.set_level(9);  // the object moves on; the payload keeps where it started
    sender.send(action);
    EXPECT_EQ(played, "anim/clock.a3d");
    EXPECT_EQ(where.level(), 5u);
    EXPECT_EQ(where.presentation_name(), "clock");
    EXPECT_EQ(seconds, 2.5f);
}

TEST(GameActionPayloads, RegistryRequestWithoutPlayScreenComesBackEmpty)
{
    GamePacketSender sender;
    auto request = std::make_shared<GameActionData_GamePacketSender>();
    GameAction action(34, request);
    sender.send(action);
    EXPECT_EQ(request->game_packet_sender, nullptr);

    GamePacketClient play_screen(&sender);
    play_screen.subscribe(34, [&](GameAction& a) {
        if (auto data = a.data<GameActionData_GamePacketSender>())
            data->game_packet_sender = &sender;
    });
    sender.send(action);
    EXPECT_EQ(request->game_packet_sender, &sender);
}

TEST(GameActionPayloads, MismatchedPayloadReachesTheHandlerAsMissing)
{
    kovra::testing::LogCapture log;
    GamePacketSender sender;
    GamePacketClient listener(&sender);
    bool answered = false;
    listener.subscribe(8, [&](GameAction& a) {
        const auto data = a.data<GameActionBeforeTakeObj>();
        if (!KOVRA_EXPECT(data))
            return;
        data->allowed = false;
        answered = true;
    });
    GameAction wrong(8, std::make_shared<GameActionData_Bool>(true));
    sender.send(wrong);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(wrong.data<GameActionData_Bool>()->value);
    EXPECT_EQ(log.count("EXPECT: "), 2) << log.text();
    EXPECT_EQ(log.count("EXPECT: data\n"), 1) << log.text();
}

}  // namespace
}  // namespace kovra::game::logic
