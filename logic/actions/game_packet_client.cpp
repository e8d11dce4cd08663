/*
 * Remembers each subscription made through the registry so that disconnect_all can undo them
 * together. The destructor, assignment from another client, a change of registry and the
 * sender_destroyed handler lead there. It clears m_sender before it unsubscribes, so a repeated or
 * nested call returns at once.
 */
#include "logic/actions/game_packet_client.h"

#include "base/log/report.h"

namespace kovra::game::logic {

GamePacketClient::GamePacketClient(GamePacketSender* sender)
{
    set_sender(sender);
}

GamePacketClient& GamePacketClient::operator=(const GamePacketClient& other)
{
    // Assigning a client to itself must keep its connections.
    if (this != &other)
        disconnect_all();
    return *this;
}

GamePacketClient::~GamePacketClient()
{
    disconnect_all();
}

void GamePacketClient::set_sender(GamePacketSender* sender)
{
    if (m_sender && m_sender != sender)
        disconnect_all();
    m_sender = sender;
    // This handler removes its own entry while it runs, which the registry's send allows for.
    subscribe(GameActionId::sender_destroyed, [this](GameAction&) { disconnect_all(); });
}

void GamePacketClient::subscribe(GameActionId id, GamePacketHandler handler, GamePacketStage stage)
{
    if (!KOVRA_EXPECT(m_sender))
        return;
    const GamePacketConnection connection = m_sender->subscribe(id, std::move(handler), stage);
    // Serial 0 means the registry refused the id, so there is nothing to undo later.
    if (connection.serial != 0)
        m_connections.push_back(connection);
}

void GamePacketClient::send(GameAction& action)
{
    if (!KOVRA_EXPECT(m_sender))
        return;
    m_sender->send(action);
}

void GamePacketClient::disconnect_all()
{
    if (!m_sender)
        return;
    GamePacketSender* const sender = m_sender;
    m_sender = nullptr;
    for (const GamePacketConnection& connection : m_connections)
        sender->unsubscribe(connection);
    m_connections.clear();
}

}  // namespace kovra::game::logic
