#include "logic/objects/obj_context.h"

#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_packet_client.h"

namespace kovra::game::logic {

bool player_has_item(const ObjContext& game, PooledName name)
{
    const CampaignProgressData* data = game.campaign_data();
    if (!data)
        return false;
    for (const ProgressItem& item : data->items(0))
        if (item.name == name)
            return true;
    return false;
}

void connect_to_registry(ObjContext& game, GamePacketClient& client)
{
    // A loaded object is attached twice (attach_loaded, then attach): starting over keeps its
    // handlers from running twice per action.
    client.disconnect_all();
    auto data = std::make_shared<GameActionData_GamePacketSender>();
    game.post_action(GameAction::with<GameActionId::game_packet_sender_request>(data));
    if (KOVRA_EXPECT(data->game_packet_sender))
        client.set_sender(data->game_packet_sender);
}

}  // namespace kovra::game::logic
