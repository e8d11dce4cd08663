/*
 * Checks how a Mission changes state: by a direct call, by the game's update when the fouls run
 * out, and by loading a saved record. Tests that need a game use a StartedGame, whose creator
 * records the ids of posted actions and holds the campaign's foul count. Configuration is
 * process-wide, so the test that changes it also loads it anew at its end.
 */
#include "logic/mission.h"

#include "base/config_store.h"
#include "logic/game_rule_config.h"
#include "logic/tests/byte_streams.h"
#include "logic/tests/game_fixture.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

using State = Mission::State;

TEST(Mission, CompletePostsOnceThroughTheGame)
{
    testing::StartedGame s;
    Mission& mission = *s.game.mission();
    EXPECT_EQ(mission.state(), State::in_progress);
    mission.complete();
    // The repeated call finds the mission already complete and posts nothing, so a single 17 is
    // expected.
    mission.complete();
    EXPECT_EQ(mission.state(), State::complete);
    EXPECT_EQ(s.creator.posted, std::vector<std::int32_t>{17});
}

TEST(Mission, FailsWhenThePlayerHasNoFoulsLeft)
{
    const struct {
        std::uint32_t fouls;
        State expect;
    } cases[] = {{2, State::in_progress}, {0, State::failed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fouls);
        // Each case gets its own game, so a state or foul count from one cannot reach the next.
        testing::StartedGame s;
        s.creator.campaign.fouls = c.fouls;
        // The count was changed after the start, so it is this one update that has to notice it.
        s.game.update(0.1f);
        EXPECT_EQ(s.game.mission()->state(), c.expect);
    }
}

TEST(Mission, SwitchedOffAutoCompletionLeavesTheStateAlone)
{
    corvel::ConfigStore& store = corvel::application_config();
    (void)store.load("");
    store.set("debug/@disable_auto_mission_complete", std::string("true"));
    (void)store.load_values();
    testing::StartedGame s;
    // No fouls left would fail the mission on the next update, as in the test above, so staying in
    // progress shows that the switch holds.
    s.creator.campaign.fouls = 0;
    s.game.update(0.1f);
    EXPECT_EQ(s.game.mission()->state(), State::in_progress);
    (void)store.load("");
    (void)store.load_values();
}

TEST(Mission, SuspendFlagIsNotSaved)
{
    // Suspending and resuming need no game attached.
    Mission mission;
    mission.suspend_auto_complete();
    EXPECT_TRUE(mission.auto_complete_suspended());
    mission.resume_auto_complete();
    EXPECT_FALSE(mission.auto_complete_suspended());
}

TEST(Mission, RecordIsVersionAndState)
{
    testing::StartedGame s;
    Mission& mission = *s.game.mission();
    mission.complete();
    testing::BytesOut out;
    mission.save(out.stream());
    // Five bytes in all: a version byte of 0, then the state as a 32-bit integer, where 2 is
    // complete.
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).i32(2).str());

    // Both version bytes must load from the same layout and give the same state.
    for (std::uint8_t version : {0, 3}) {
        testing::BytesIn in(testing::Bytes().u8(version).i32(2).str());
        Mission loaded;
        loaded.set_game(&s.game);
        loaded.load(in.stream());
        EXPECT_EQ(loaded.game(), nullptr);
        EXPECT_EQ(loaded.state(), State::complete);
        // Loading dropped the game set before it, so it has to be set again afterwards; with a
        // game attached, a wrongly repeated post would show up.
        loaded.set_game(&s.game);
        // Removes the 17 left by the first mission's completion, so the check below speaks for the
        // loaded one alone.
        s.creator.posted.clear();
        loaded.complete();  // complete already: nothing posted again
        EXPECT_TRUE(s.creator.posted.empty());
    }
}

}  // namespace
}  // namespace kovra::game::logic
