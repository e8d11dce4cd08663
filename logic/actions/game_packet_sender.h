#pragma once
// The registry of game actions: an event bus with one ordered list of handlers per action id.
// Handlers run synchronously, the listeners in subscription order and then the screens that show
// the action's effect; sends nest, and a handler may subscribe or unsubscribe any handler
// (itself included) while a send is running. Main thread only.

#include "logic/actions/game_action.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace kovra::game::logic {

using GamePacketHandler = std::function<void(GameAction&)>;

// Where a handler runs among those of its id: every listener first, the screen's reaction
// after them (it shows what the listeners decided).
enum class GamePacketStage { listener, screen };

// Handle of one subscription. A default handle names nothing; unsubscribing it does nothing.
struct GamePacketConnection {
    std::int32_t id = -1;  // the action's number; -1 names nothing
    std::uint64_t serial = 0;  // unique over every registry of the process; 0 is never used
};

class GamePacketSender {
public:
    GamePacketSender() = default;
    // Sends sender_destroyed without payload, so that every client drops its connections.
    ~GamePacketSender();
    GamePacketSender(const GamePacketSender&) = delete;
    GamePacketSender& operator=(const GamePacketSender&) = delete;

    // Appends the handler to its stage of the id's list. An id outside 0..64 is logged as a
    // failed expectation and gives a default handle.
    GamePacketConnection subscribe(GameActionId id, GamePacketHandler handler,
                                   GamePacketStage stage = GamePacketStage::listener);
    // Removes the handler; a running send never calls it afterwards and keeps its place.
    // A handle whose handler is gone (or that came from another registry) is ignored.
    void unsubscribe(const GamePacketConnection& connection);
    // Calls the handlers of the action's id in subscription order. Exceptions of a handler
    // pass through to the caller. An id outside 0..64 is logged and the action dropped.
    void send(GameAction& action);

    [[nodiscard]] std::size_t handler_count(GameActionId id) const;

private:
    struct Entry {
        std::uint64_t serial = 0;
        GamePacketStage stage = GamePacketStage::listener;
        // Shared so that a handler that unsubscribes itself is not destroyed while it runs.
        std::shared_ptr<const GamePacketHandler> handler;
    };
    using HandlerList = std::list<Entry>;
    struct Dispatch {
        std::int32_t id = 0;
        HandlerList::iterator next;  // the next handler this send calls
    };

    std::array<HandlerList, game_action_count> m_lists;
    std::vector<Dispatch> m_dispatches;  // one record per running send, innermost last
};

// Answers every request for the bus to hear (game_packet_sender_request) with this bus, for a
// game whose bus is its own: its objects then subscribe here and nobody else hears them.
GamePacketConnection answer_sender_requests(GamePacketSender& bus);

}  // namespace kovra::game::logic
