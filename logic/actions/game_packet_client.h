#pragma once
// The subscriptions of one listening object to the game-action registry. The client drops
// them when it dies and forgets the registry when the registry dies (`sender_destroyed`), so neither
// side ever touches the other after its end. A copy starts without registry or connections:
// the original's handlers are bound to the original, never to the copy.

#include "logic/actions/game_packet_sender.h"

#include <cstdint>
#include <vector>

namespace kovra::game::logic {

class GamePacketClient {
public:
    GamePacketClient() = default;
    explicit GamePacketClient(GamePacketSender* sender);
    GamePacketClient(const GamePacketClient&) {}
    // Drops this client's own connections; the result is unconnected as a copy is.
    GamePacketClient& operator=(const GamePacketClient& other);
    ~GamePacketClient();

    // Attaches to the registry and subscribes disconnect_all to sender_destroyed. Attaching again to
    // the same registry keeps the connections made so far; attaching to another registry
    // first drops them, since they could no longer be undone through the new one.
    void set_sender(GamePacketSender* sender);
    // Without a registry: logs "EXPECT: m_sender" and does nothing.
    void subscribe(GameActionId id, GamePacketHandler handler, GamePacketStage stage = GamePacketStage::listener);
    // Without a registry: logs "EXPECT: m_sender" and does nothing.
    void send(GameAction& action);
    // Unsubscribes every connection in order and forgets the registry.
    void disconnect_all();

    [[nodiscard]] GamePacketSender* sender() const { return m_sender; }
    [[nodiscard]] std::size_t connection_count() const { return m_connections.size(); }

private:
    GamePacketSender* m_sender = nullptr;
    std::vector<GamePacketConnection> m_connections;
};

}  // namespace kovra::game::logic
