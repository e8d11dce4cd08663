#include "logic/actions/game_packet_poster.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovra::game::logic {
namespace {

TEST(GamePacketPoster, PostsThroughTheRegistryWithoutPayload)
{
    GamePacketSender sender;
    std::vector<std::int32_t> heard;
    for (std::int32_t id : {core::campaign_complete_action, core::level_end_action}) {
        sender.subscribe(id, [&heard](GameAction& action) {
            EXPECT_EQ(action.payload(), nullptr);
            heard.push_back(action.id());
        });
    }
    GamePacketPoster poster(sender);
    core::GameActionPoster& core_side = poster;
    core_side.post_action(core::level_end_action);
    core_side.post_action(core::campaign_complete_action);
    core_side.post_action(5);  // nobody listens
    EXPECT_EQ(heard, (std::vector<std::int32_t>{39, 28}));
}

}  // namespace
}  // namespace kovra::game::logic
