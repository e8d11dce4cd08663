/*
 * Checks that ids posted through the core's interface reach the registry's handlers in posting
 * order and without a payload.
 */
#include "logic/actions/game_packet_poster.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovra::game::logic {
namespace {

TEST(GamePacketPoster, PostsThroughTheRegistryWithoutPayload)
{
    GamePacketSender sender;
    std::vector<GameActionId> heard;
    // Subscribed in the opposite order to the posts below, so the recorded order can only come
    // from the posts.
    for (GameActionId id : {GameActionId::campaign_progress_moved, GameActionId::score_changed}) {
        sender.subscribe(id, [&heard](GameAction& action) {
            EXPECT_EQ(action.payload(), nullptr);
            heard.push_back(action.id());
        });
    }
    GamePacketPoster poster(sender);
    core::GameActionPoster& core_side = poster;
    core_side.post_action(GameActionId::score_changed);
    core_side.post_action(GameActionId::campaign_progress_moved);
    // An id without handlers is no error and adds nothing to heard.
    core_side.post_action(GameActionId::level_objs_created);  // nobody listens
    EXPECT_EQ(heard, (std::vector<GameActionId>{GameActionId::score_changed, GameActionId::campaign_progress_moved}));
}

}  // namespace
}  // namespace kovra::game::logic
