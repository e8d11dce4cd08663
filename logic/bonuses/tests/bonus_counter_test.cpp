/*
 * Tests the two counting bonuses, for bad clicks and for hints, through the message bus. A test
 * puts the bonus's record into the play parameters, adds the bonus to a started game, sends the
 * counted actions and then asks for the prize with a payload that the bonus fills in. The
 * parameters have to be set before add_obj, because a bonus that finds itself disabled when
 * attached leaves the game. The last tests check the stored bytes and that a count goes on after
 * loading.
 */
#include "base/io/mem_buf.h"
#include "base/testing/log_capture.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "logic/bonuses/bonus_good_clicks.h"
#include "logic/bonuses/bonus_without_tips.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/game_fixture.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

std::shared_ptr<BonusGoodClicksParams> clicks_table()
{
    // Each key is the highest number of bad clicks that still earns the score beside it: up to 3
    // give 500, 4 to 10 give 200, more give nothing.
    auto params = std::make_shared<BonusGoodClicksParams>();
    params->enabled = true;
    params->prizes = {{3, 500}, {10, 200}};
    return params;
}

std::shared_ptr<BonusWithoutTipsParams> without_tips(std::int32_t prize)
{
    auto params = std::make_shared<BonusWithoutTipsParams>();
    params->enabled = true;
    params->score_prize = prize;
    return params;
}

// Sends `n` times the action through the bus.
void send(testing::StartedGame& s, GameActionId id, int n = 1)
{
    for (int i = 0; i < n; ++i) {
        // The action carries no payload, which is enough for counting and is also how the missing
        // payload test provokes its reports.
        GameAction action(id);
        s.bus.send(action);
    }
}

std::int32_t ask_good_clicks(testing::StartedGame& s)
{
    // The action shares this payload with the test, so a prize written by the handler can be read
    // here after the send. With no answer the prize keeps its initial value, which the tests
    // expect to be 0.
    auto data = std::make_shared<GameActionData_BonusGoodClicks>();
    GameAction action = GameAction::with<GameActionId::bonus_good_clicks_due>(data);
    s.bus.send(action);
    return data->prize;
}

std::int32_t ask_without_tips(testing::StartedGame& s)
{
    auto data = std::make_shared<GameActionData_BonusWithoutTips>();
    GameAction action = GameAction::with<GameActionId::bonus_without_tips_due>(data);
    s.bus.send(action);
    return data->prize;
}

TEST(BonusGoodClicks, PrizeFollowsTheBadClicksOfTheLevel)
{
    // The cases sit on both sides of each limit: 3 and 4 around the first row, 10 and 11 around
    // the last.
    const struct {
        int bad_clicks;
        std::int32_t prize;
    } cases[] = {{0, 500}, {3, 500}, {4, 200}, {10, 200}, {11, 0}, {30, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad_clicks);
        testing::StartedGame s;
        auto bonus = std::make_shared<BonusGoodClicks>();
        s.game.play_params().bonus_good_clicks_params = clicks_table();
        s.game.add_obj(bonus);
        send(s, GameActionId::bad_click, c.bad_clicks);
        send(s, GameActionId::tip_used, 2);  // hints do not count as bad clicks
        EXPECT_EQ(bonus->count(), static_cast<std::uint32_t>(c.bad_clicks));
        EXPECT_EQ(ask_good_clicks(s), c.prize);
        EXPECT_EQ(ask_without_tips(s), 0);  // the other bonus's question is not answered
    }
}

TEST(BonusWithoutTips, OneHintLosesThePrize)
{
    // Seven bad clicks without a hint still earn 300, so only hints count against this bonus.
    const struct {
        int hints;
        int bad_clicks;
        std::int32_t prize;
    } cases[] = {{0, 0, 300}, {0, 7, 300}, {1, 0, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hints);
        testing::StartedGame s;
        auto bonus = std::make_shared<BonusWithoutTips>();
        s.game.play_params().bonus_without_tips_params = without_tips(300);
        s.game.add_obj(bonus);
        send(s, GameActionId::tip_used, c.hints);
        send(s, GameActionId::bad_click, c.bad_clicks);
        EXPECT_EQ(ask_without_tips(s), c.prize);
    }
}

TEST(BonusCounter, LevelWithoutTheBonusRemovesItAndLeavesThePrizeAlone)
{
    testing::StartedGame s;
    auto tips = std::make_shared<BonusWithoutTips>();  // the game's default record: disabled
    auto disabled = std::make_shared<BonusGoodClicksParams>();
    disabled->prizes = {{3, 500}};  // a table that was never enabled
    s.game.play_params().bonus_good_clicks_params = disabled;
    auto clicks = std::make_shared<BonusGoodClicks>();
    s.game.add_obj(tips);
    s.game.add_obj(clicks);
    // The bonuses ask to leave while being attached; the object list is checked only after an
    // update has run.
    s.game.update(0.01f);
    EXPECT_TRUE(s.game.objects().empty());
    EXPECT_EQ(ask_without_tips(s), 0);
    EXPECT_EQ(ask_good_clicks(s), 0);
}

// A payload of another class cannot be sent at all (the catalogue makes it a compile error).
TEST(BonusCounter, MissingPayloadChangesNothing)
{
    testing::StartedGame s;
    s.game.play_params().bonus_good_clicks_params = clicks_table();
    s.game.play_params().bonus_without_tips_params = without_tips(300);
    auto clicks = std::make_shared<BonusGoodClicks>();
    auto tips = std::make_shared<BonusWithoutTips>();
    s.game.add_obj(clicks);
    s.game.add_obj(tips);
    // The capture starts after the setup, so it holds only what the two requests report.
    kovra::testing::LogCapture log;
    send(s, GameActionId::bonus_good_clicks_due);
    send(s, GameActionId::bonus_without_tips_due);
    EXPECT_EQ(log.expectations("action.data<GameActionData_BonusGoodClicks>()"), 1);
    EXPECT_EQ(log.expectations("action.data<GameActionData_BonusWithoutTips>()"), 1);
    // A prize request is not a counted action, so both counts stay at 0.
    EXPECT_EQ(clicks->count(), 0u);
    EXPECT_EQ(tips->count(), 0u);
}

TEST(BonusCounter, StoredFormHoldsTheCount)
{
    // A bonus that was never attached can be saved: one version byte for the Obj part, one for the
    // counter, then the count.
    BonusGoodClicks bonus;
    testing::BytesOut out;
    bonus.save(out.stream());
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).u8(0).u32(0).str());

    // The bytes are loaded into the other bonus class, since both share the counter's stored form.
    // The second version byte is 7 to show that it is not checked.
    testing::BytesIn in(testing::Bytes().u8(0).u8(7).u32(12).str());
    BonusWithoutTips back;
    back.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(back.count(), 12u);
}

// Written by factory name and read back into a new game: the count goes on from where it was.
template <class Bonus>
void count_survives_saving(GameActionId counted_action)
{
    io::MemBuf buffer;
    {
        testing::StartedGame first;
        auto live = std::make_shared<Bonus>();
        // Attached as a loaded object and not through add_obj, so the bonus listens although the
        // test sets no parameters for it.
        live->attach_loaded(first.game);
        send(first, counted_action, 2);
        io::OStream out(&buffer);
        out.write_header();
        out.write_object(live.get());
        ASSERT_TRUE(out);
    }
    io::IStream in(&buffer);
    // The same buffer is read from its start, and the header has to be consumed before the object.
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    std::unique_ptr<Bonus> back(in.read_object<Bonus>());
    ASSERT_TRUE(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count(), 2u);
    // A new game with its own bus: only the loaded count of 2 and the one action sent below can
    // make 3.
    testing::StartedGame second;
    back->attach_loaded(second.game);
    send(second, counted_action);
    EXPECT_EQ(back->count(), 3u);
    // The second game is declared after the bonus and so is destroyed first; detaching here keeps
    // the bonus from outliving a game it is still attached to.
    back->detach();
}

TEST(BonusCounter, CountSurvivesSavingByFactoryName)
{
    count_survives_saving<BonusGoodClicks>(GameActionId::bad_click);
    count_survives_saving<BonusWithoutTips>(GameActionId::tip_used);
}

}  // namespace
}  // namespace kovra::game::logic
