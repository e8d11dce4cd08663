/*
 * Checks that a client and its registry can end in either order, and that copying, assigning or
 * attaching again leaves the right handlers behind. Most tests use Listener, whose constructor
 * makes two connections: one to sender_destroyed, made by the client, and one to kTaken. The tests
 * compare the registry's handler_count with the client's connection_count and count the actions
 * heard.
 */
#include "logic/actions/game_packet_client.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kovra::game::logic {
namespace {

constexpr GameActionId kTaken = GameActionId::take_obj;

// A listening object: counts the actions it hears through its client.
struct Listener {
    GamePacketClient client;
    int heard = 0;

    explicit Listener(GamePacketSender* sender) : client(sender)
    {
        // The handler holds this, so a Listener has to stay at its address while connected.
        client.subscribe(kTaken, [this](GameAction&) { ++heard; });
    }
};

void send(GamePacketSender& sender, GameActionId id)
{
    GameAction action(id);
    sender.send(action);
}

TEST(GamePacketClient, RegistryDestroyedFirstLeavesClientsDetached)
{
    auto sender = std::make_unique<GamePacketSender>();
    auto first = std::make_unique<Listener>(sender.get());
    auto second = std::make_unique<Listener>(sender.get());
    send(*sender, kTaken);
    EXPECT_EQ(first->heard, 1);
    EXPECT_EQ(first->client.connection_count(), 2u);  // `sender_destroyed` and the listener's own

    // The registry's destructor sends sender_destroyed, and each client's handler for it removes
    // both of that client's connections.
    sender.reset();
    for (const Listener* l : {first.get(), second.get()}) {
        EXPECT_EQ(l->client.sender(), nullptr);
        EXPECT_EQ(l->client.connection_count(), 0u);
    }
    // The client's registry pointer is already null, so its destructor returns before
    // unsubscribing anything.
    first.reset();  // must not touch the destroyed registry
    second->client.disconnect_all();
    second.reset();
}

TEST(GamePacketClient, ClientDestroyedFirstTakesItsHandlersAlong)
{
    GamePacketSender sender;
    {
        Listener listener(&sender);
        EXPECT_EQ(sender.handler_count(kTaken), 1u);
        EXPECT_EQ(sender.handler_count(GameActionId::sender_destroyed), 1u);
    }
    EXPECT_EQ(sender.handler_count(kTaken), 0u);
    EXPECT_EQ(sender.handler_count(GameActionId::sender_destroyed), 0u);
    send(sender, kTaken);
}

TEST(GamePacketClient, ListenerDestroyedByAnEarlierHandlerIsNotCalled)
{
    GamePacketSender sender;
    std::unique_ptr<Listener> victim;
    GamePacketClient killer(&sender);
    // The killer subscribes before the victim exists, so its handler runs first. At that moment
    // the running send already points to the victim's entry, and unsubscribe has to move it on to
    // the end of the list.
    killer.subscribe(kTaken, [&](GameAction&) { victim.reset(); });
    victim = std::make_unique<Listener>(&sender);
    send(sender, kTaken);  // calling the destroyed listener would touch freed memory
    EXPECT_EQ(victim, nullptr);
    // The one handler left is the killer's own.
    EXPECT_EQ(sender.handler_count(kTaken), 1u);
}

TEST(GamePacketClient, WithoutRegistryLogsAndDoesNothing)
{
    kovra::testing::LogCapture log;
    GamePacketClient client;
    int called = 0;
    client.subscribe(kTaken, [&](GameAction&) { ++called; });
    GameAction action(kTaken);
    client.send(action);
    EXPECT_EQ(client.connection_count(), 0u);
    EXPECT_EQ(called, 0);
    // One line comes from subscribe and one from send. disconnect_all without a registry is quiet,
    // so the total below is still 2.
    EXPECT_EQ(log.count("EXPECT: m_sender\n"), 2) << log.text();
    client.disconnect_all();
    EXPECT_EQ(log.count("EXPECT: "), 2);
}

TEST(GamePacketClient, SendReachesEveryHandlerOfTheRegistry)
{
    GamePacketSender sender;
    Listener listener(&sender);
    // The poster has no kTaken handler of its own: sending goes to the registry's whole list, not
    // to the sender's own subscriptions.
    GamePacketClient poster(&sender);
    GameAction action(kTaken);
    poster.send(action);
    EXPECT_EQ(listener.heard, 1);
}

TEST(GamePacketClient, CopyStartsUnconnected)
{
    GamePacketSender sender;
    auto original = std::make_unique<Listener>(&sender);
    const GamePacketClient copy(original->client);
    EXPECT_EQ(copy.sender(), nullptr);
    EXPECT_EQ(copy.connection_count(), 0u);

    original.reset();  // its handlers go with it; the copy keeps none of them
    EXPECT_EQ(sender.handler_count(kTaken), 0u);
    send(sender, kTaken);

    Listener target(&sender);
    Listener source(&sender);
    target.client = source.client;  // the target drops its own connections and keeps none of the source's
    EXPECT_EQ(target.client.sender(), nullptr);
    // Of the two kTaken handlers only the source's is left.
    EXPECT_EQ(sender.handler_count(kTaken), 1u);
    send(sender, kTaken);
    EXPECT_EQ(source.heard, 1);
    EXPECT_EQ(target.heard, 0);
}

TEST(GamePacketClient, AttachingAgainToTheSameRegistryKeepsConnections)
{
    GamePacketSender sender;
    Listener listener(&sender);
    listener.client.set_sender(&sender);
    listener.client.subscribe(kTaken, [&](GameAction&) { ++listener.heard; });
    send(sender, kTaken);
    EXPECT_EQ(listener.heard, 2);  // both subscriptions run
    // The constructor made 2 connections, attaching again added a second one to sender_destroyed,
    // and the extra kTaken handler makes 4.
    EXPECT_EQ(listener.client.connection_count(), 4u);
}

TEST(GamePacketClient, AttachingToAnotherRegistryDropsTheOldConnections)
{
    auto old_sender = std::make_unique<GamePacketSender>();
    GamePacketSender new_sender;
    Listener listener(old_sender.get());
    // The old connections have to go while the old registry still exists, because they can only be
    // undone through it.
    listener.client.set_sender(&new_sender);
    EXPECT_EQ(old_sender->handler_count(kTaken), 0u);
    EXPECT_EQ(old_sender->handler_count(GameActionId::sender_destroyed), 0u);
    old_sender.reset();  // no handler bound to the listener is left there
    // A sender_destroyed handler left in the old registry would have detached the client from the
    // new one.
    EXPECT_EQ(listener.client.sender(), &new_sender);
    listener.client.subscribe(kTaken, [&](GameAction&) { ++listener.heard; });
    send(new_sender, kTaken);
    EXPECT_EQ(listener.heard, 1);
}

}  // namespace
}  // namespace kovra::game::logic
