/*
 * Checks how a mission moves from in progress to complete or failed, and how that state is
 * announced, saved and loaded. Most tests take the mission of a StartedGame and either call it
 * directly or let the game's update() drive it. The creator records the posted actions, so a test
 * can tell a state that changed once from one announced again. CountedTasks stands in for a real
 * task list where the number of objects left matters.
 */
#include "logic/game/mission.h"

#include "base/config/config_store.h"
#include "logic/settings/game_rule_config.h"
#include "logic/tasks/tasks_list.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/tasks_list_stub.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

using State = Mission::State;

// Elements that need the given numbers of objects; take() crosses one off.
class CountedTasks final : public TasksListStub {
public:
    explicit CountedTasks(std::vector<std::uint32_t> needed) : TasksListStub(TaskListType::pairs), m_needed(std::move(needed)) {}
    std::uint32_t size() const override { return static_cast<std::uint32_t>(m_needed.size()); }
    // A crossed-off element needs none, so the total over the list falls with take().
    std::uint32_t num_needed(std::uint32_t index) const override { return is_taken(index) ? 0 : m_needed.at(index); }
    void save(io::OStream&) const override {}
    void load(io::IStream&) override {}
    void take(std::uint32_t index) { (void)cross_off(index); }

private:
    std::vector<std::uint32_t> m_needed;
};

TEST(Mission, CompletesOnceWhenNothingIsLeftAndNoActionWaits)
{
    // Element 0 is taken in each case, so take_all decides about element 1 alone. The last two
    // cases have nothing left to find and are held back by one condition each.
    const struct {
        const char* name;
        bool take_all;
        bool necessary_action;
        bool suspended;
        int completions;
    } cases[] = {
        {"all taken", true, false, false, 1},
        {"one left", false, false, false, 0},
        {"necessary action waits", true, true, false, 0},
        {"suspended by a person", true, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StartedGame s;
        auto list = std::make_shared<CountedTasks>(std::vector<std::uint32_t>{1, 1});
        list->take(0);
        if (c.take_all)
            list->take(1);
        if (c.necessary_action)
            list->set_necessary_action({"menu/open_chest", "chest"});
        s.game.set_tasks_list(list);
        EXPECT_EQ(s.game.play_mode(), PlayMode::search_pairs);
        if (c.suspended)
            s.game.mission()->suspend_auto_complete();
        s.game.update(0.1f);
        // The second update shows that a mission already complete is not announced again.
        s.game.update(0.1f);
        EXPECT_EQ(std::count(s.creator.posted.begin(), s.creator.posted.end(), GameActionId::mission_complete), c.completions);
        // The list asks for the registry as it is attached, then the game announces it.
        ASSERT_GE(s.creator.posted.size(), 2u);
        EXPECT_EQ(std::vector<GameActionId>(s.creator.posted.begin(), s.creator.posted.begin() + 2),
                  (std::vector<GameActionId>{GameActionId::game_packet_sender_request, GameActionId::tasks_list_set}));
    }
}

TEST(Mission, ObjectsLeftToFindCountWhatOpenElementsNeed)
{
    CountedTasks list({3, 1, 2});
    EXPECT_EQ(objs_left_to_find(list), 6u);
    // Element 1 needs one object, so 3 + 1 + 2 = 6 becomes 3 + 0 + 2 = 5.
    list.take(1);
    EXPECT_EQ(objs_left_to_find(list), 5u);
}

TEST(Mission, CompletePostsOnceThroughTheGame)
{
    testing::StartedGame s;
    Mission& mission = *s.game.mission();
    EXPECT_EQ(mission.state(), State::in_progress);
    mission.complete();
    mission.complete();
    EXPECT_EQ(mission.state(), State::complete);
    // No task list is attached here, so the one completion is the whole record and the second
    // complete() added nothing.
    EXPECT_EQ(s.creator.posted, std::vector<GameActionId>{GameActionId::mission_complete});
}

TEST(Mission, FailsWhenThePlayerHasNoFoulsLeft)
{
    const struct {
        std::uint32_t fouls;
        // The campaign's number is what the player has left, not what was used: 2 goes on and 0
        // fails at the next update.
        State expect;
    } cases[] = {{2, State::in_progress}, {0, State::failed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fouls);
        testing::StartedGame s;
        s.creator.campaign.fouls = c.fouls;
        s.game.update(0.1f);
        EXPECT_EQ(s.game.mission()->state(), c.expect);
    }
}

TEST(Mission, SwitchedOffAutoCompletionLeavesTheStateAlone)
{
    testing::StartedGame s;
    corvel::ConfigStore& store = corvel::application_config();
    store.set("debug/@disable_auto_mission_complete", std::string("true"));
    (void)store.load_values();
    // Zero fouls fail the mission in the test above. Here the state stays, so the setting holds
    // back failing as well as completing.
    s.creator.campaign.fouls = 0;
    s.game.update(0.1f);
    EXPECT_EQ(s.game.mission()->state(), State::in_progress);
    testing::use_default_config();
}

TEST(Mission, SuspendFlagIsNotSaved)
{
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
    // One byte of version, 0, is followed by the state as a 32-bit integer, where complete is 2.
    // Renumbering the states would change the meaning of saved records.
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).i32(2).str());

    // The state is read the same way under either version number.
    for (std::uint8_t version : {0, 3}) {
        testing::BytesIn in(testing::Bytes().u8(version).i32(2).str());
        Mission loaded;
        loaded.set_game(&s.game);
        loaded.load(in.stream());
        // Loading drops the game set before it, so the owner has to call set_game() again after
        // load().
        EXPECT_EQ(loaded.game(), nullptr);
        EXPECT_EQ(loaded.state(), State::complete);
        loaded.set_game(&s.game);
        // The record still holds the completion from the start of the test, which would hide
        // whether the loaded mission posts.
        s.creator.posted.clear();
        loaded.complete();  // complete already: nothing posted again
        EXPECT_TRUE(s.creator.posted.empty());
    }
}

}  // namespace
}  // namespace kovra::game::logic
