#include "logic/actions/session_game_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

// Another registry behind the core's interface: not the game rules' one.
struct OtherActions final : core::GameActions {
    void post_action(std::int32_t) override {}
    void subscribe_action(std::int32_t, Handler) override {}
};

TEST(SessionGameActions, CoreAndGameRulesShareOneRegistryInSubscriptionOrder)
{
    std::vector<std::string> heard;
    {
        auto actions = std::make_unique<SessionGameActions>();
        core::GameActions& core = *actions;
        ASSERT_EQ(game_packet_sender(core), &actions->sender());

        // The session subscribes through the core's face, screens through the registry.
        core.subscribe_action(core::skins_loaded_action, [&] { heard.push_back("session 59"); });
        actions->sender().subscribe(core::skins_loaded_action,
                                    [&](GameAction& action) { heard.push_back("screen " + std::to_string(action.id())); });
        for (const std::int32_t id : {core::profile_leaving_action, core::profile_selected_action})
            actions->sender().subscribe(id, [&](GameAction& action) { heard.push_back("listener " + std::to_string(action.id())); });
        core.subscribe_action(45, [&] { heard.push_back("session 45"); });

        GameAction loaded(core::skins_loaded_action);
        actions->sender().send(loaded);
        // A profile change as the session posts it: the old one is left, then the new one is on.
        core.post_action(core::profile_leaving_action);
        core.post_action(core::profile_selected_action);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"session 59", "screen 59", "listener 43", "listener 42", "session 45"}));

    OtherActions other;
    EXPECT_EQ(game_packet_sender(other), nullptr);
}

}  // namespace
}  // namespace kovra::game::logic
