#include "logic/actions/session_game_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

// Another registry behind the core's interface: not the game rules' one.
struct OtherActions final : core::GameActions {
    void post_action(GameActionId) override {}
    void subscribe_action(GameActionId, Handler) override {}
};

TEST(SessionGameActions, CoreAndGameRulesShareOneRegistryInSubscriptionOrder)
{
    std::vector<std::string> heard;
    {
        auto actions = std::make_unique<SessionGameActions>();
        core::GameActions& core = *actions;
        ASSERT_EQ(game_packet_sender(core), &actions->sender());

        // The session subscribes through the core's face, screens through the registry.
        core.subscribe_action(GameActionId::skins_loaded, [&] { heard.push_back("session 59"); });
        actions->sender().subscribe(GameActionId::skins_loaded,
                                    [&](GameAction& action) { heard.push_back("screen " + std::to_string(action.number())); });
        for (const GameActionId id : {GameActionId::profile_changing, GameActionId::profile_selected})
            actions->sender().subscribe(id, [&](GameAction& action) { heard.push_back("listener " + std::to_string(action.number())); });
        core.subscribe_action(GameActionId::sender_destroyed, [&] { heard.push_back("session 45"); });

        GameAction loaded(GameActionId::skins_loaded);
        actions->sender().send(loaded);
        // A profile change as the session posts it: the old one is left, then the new one is on.
        core.post_action(GameActionId::profile_changing);
        core.post_action(GameActionId::profile_selected);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"session 59", "screen 59", "listener 43", "listener 42", "session 45"}));

    OtherActions other;
    EXPECT_EQ(game_packet_sender(other), nullptr);
}

}  // namespace
}  // namespace kovra::game::logic
