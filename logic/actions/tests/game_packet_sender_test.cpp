/*
 * Checks which handlers a GamePacketSender calls, and in what order, while those handlers
 * subscribe, unsubscribe, send again or throw. Bus wraps one sender and logs the name of each
 * handler it added as that handler starts, so a test compares the log with the names it expects.
 * The table test sends twice on the same Bus: the first log shows the effect on a running
 * dispatch, the second what was left in the lists. The other tests cover foreign handles, empty
 * handlers, ids out of range and the action the destructor sends.
 */
#include "logic/actions/game_packet_sender.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

constexpr GameActionId kTakeObj = GameActionId::take_obj;
constexpr GameActionId kOther = GameActionId::take_obj_score_prize;

// A registry with named handlers that record their calls; a handler may carry a side effect.
struct Bus {
    GamePacketSender sender;
    std::vector<std::string> calls;
    // Holds the handle of the last subscription made under each name. Entries stay after remove(),
    // so a test can present a used handle again and subscribes_once() still sees the name as
    // taken.
    std::map<std::string, GamePacketConnection> connections;

    void add(GameActionId id, const std::string& name, std::function<void(GameAction&)> effect = {},
             GamePacketStage stage = GamePacketStage::listener)
    {
        connections[name] = sender.subscribe(
            id,
            [this, name, effect](GameAction& action) {
                // The name is logged before the effect runs, so a handler that throws is still
                // recorded, and one that sends again stands ahead of the names its nested send
                // adds.
                calls.push_back(name);
                if (effect)
                    effect(action);
            },
            stage);
    }
    void add_screen(GameActionId id, const std::string& name) { add(id, name, {}, GamePacketStage::screen); }
    // Throws std::out_of_range for a name that was never added, so a misspelt name in a case does
    // not pass unnoticed.
    void remove(const std::string& name) { sender.unsubscribe(connections.at(name)); }
    void send(GameActionId id)
    {
        GameAction action(id);
        sender.send(action);
    }
    // An effect that subscribes a listener of this id under the name, the first time only.
    std::function<void(GameAction&)> subscribes_once(GameActionId id, const std::string& name)
    {
        // Without the check on the name, each later send would add one more D and the second log
        // would end in "D", "D".
        return [this, id, name](GameAction&) {
            if (!connections.count(name))
                add(id, name);
        };
    }
    // An effect that sends the id again from inside its own dispatch, one level deep.
    std::function<void(GameAction&)> sends_nested(GameActionId id)
    {
        // The counter is shared because std::function copies its lambda, and all copies must see
        // the same depth. The outer call finds 0 and sends; the inner call finds 1 and does not,
        // which ends the recursion. Back at 0, the next top-level send nests again.
        return [this, id, depth = std::make_shared<int>(0)](GameAction&) {
            if (*depth == 0) {
                ++*depth;
                send(id);
                --*depth;
            }
        };
    }
};

TEST(GamePacketSender, DispatchRulesHoldWhileHandlersChangeTheLists)
{
    using Names = std::vector<std::string>;
    const struct Case {
        const char* name;
        std::function<void(Bus&)> setup;
        Names first_send;
        Names second_send;
    } cases[] = {
        {"handlers run in subscription order",
         [](Bus& b) { b.add(kTakeObj, "A"); b.add(kTakeObj, "B"); b.add(kTakeObj, "C"); },
         {"A", "B", "C"}, {"A", "B", "C"}},
        {"B unsubscribes C while running",
         [](Bus& b) {
             b.add(kTakeObj, "A");
             // C is removed before its turn, so even the first log lacks it. On the second send B
             // presents the same used handle again, which must change nothing.
             b.add(kTakeObj, "B", [&b](GameAction&) { b.remove("C"); });
             b.add(kTakeObj, "C");
         },
         {"A", "B"}, {"A", "B"}},
        {"a handler unsubscribes itself",
         [](Bus& b) {
             // A leaves the list while it is running; B, which moves up behind it, must not be
             // skipped.
             b.add(kTakeObj, "A", [&b](GameAction&) { b.remove("A"); });
             b.add(kTakeObj, "B");
         },
         {"A", "B"}, {"B"}},
        {"A subscribes D while running: D runs in the same dispatch",
         [](Bus& b) {
             // B is still to come when D is appended, so the running dispatch goes on to D after
             // B.
             b.add(kTakeObj, "A", b.subscribes_once(kTakeObj, "D"));
             b.add(kTakeObj, "B");
         },
         {"A", "B", "D"}, {"A", "B", "D"}},
        {"the last handler subscribes D: D first runs on the next send",
         [](Bus& b) {
             b.add(kTakeObj, "A");
             // Here nothing follows B when it starts, so D, added during that call, waits for the
             // second send.
             b.add(kTakeObj, "B", b.subscribes_once(kTakeObj, "D"));
         },
         {"A", "B"}, {"A", "B", "D"}},
        {"a nested send of the same id runs to completion, then the outer one goes on",
         [](Bus& b) {
             // The outer A starts a full inner dispatch, "A", "B", "C", and then the outer one
             // continues with its own "B", "C".
             b.add(kTakeObj, "A", b.sends_nested(kTakeObj));
             b.add(kTakeObj, "B");
             b.add(kTakeObj, "C");
         },
         {"A", "A", "B", "C", "B", "C"}, {"A", "A", "B", "C", "B", "C"}},
        {"a nested send removes the handler the outer send would call next",
         [](Bus& b) {
             b.add(kTakeObj, "A", b.sends_nested(kTakeObj));
             b.add(kTakeObj, "B");
             b.add(kTakeObj, "C", [&b](GameAction&) {
                 // The count limits the removal to once. The inner C finds three handlers and
                 // removes B, which the outer dispatch had next, so the outer one goes on to C:
                 // "A", "A", "B", "C", "C". In the second send only two handlers are left.
                 if (b.sender.handler_count(kTakeObj) == 3)
                     b.remove("B");
             });
         },
         {"A", "A", "B", "C", "C"}, {"A", "A", "C", "C"}},
        {"a handler sends another id whose handler removes the next one",
         [](Bus& b) {
             b.add(kTakeObj, "A", [&b](GameAction&) { b.send(kOther); });
             b.add(kTakeObj, "B");
             b.add(kTakeObj, "C");
             // T belongs to another id, yet it edits the list that the outer dispatch is walking.
             // The outer dispatch must therefore notice removals made during a send of any id: it
             // skips B and calls C.
             b.add(kOther, "T", [&b](GameAction&) {
                 if (b.sender.handler_count(kTakeObj) == 3)
                     b.remove("B");
             });
         },
         {"A", "T", "C"}, {"A", "T", "C"}},
        {"the screens run after every listener, one subscribed after them too",
         [](Bus& b) {
             // S is subscribed before both listeners but still runs after them; among themselves
             // the screens keep their order, S before T.
             b.add_screen(kTakeObj, "S");
             b.add(kTakeObj, "A");
             b.add_screen(kTakeObj, "T");
             b.add(kTakeObj, "B");
         },
         {"A", "B", "S", "T"}, {"A", "B", "S", "T"}},
        {"A subscribes D while running: D runs before the screen in the same dispatch",
         [](Bus& b) {
             // D is added with the default listener stage, so it goes ahead of S although S was
             // subscribed earlier.
             b.add(kTakeObj, "A", b.subscribes_once(kTakeObj, "D"));
             b.add(kTakeObj, "B");
             b.add_screen(kTakeObj, "S");
         },
         {"A", "B", "D", "S"}, {"A", "B", "D", "S"}},
        {"the last listener subscribes D: D first runs on the next send, before the screen",
         [](Bus& b) {
             b.add_screen(kTakeObj, "S");
             // When B starts, the next to run is already the screen S, so D misses this dispatch
             // and takes its place before S in the next.
             b.add(kTakeObj, "B", b.subscribes_once(kTakeObj, "D"));
         },
         {"B", "S"}, {"B", "D", "S"}},
        {"unsubscribing a handle twice or a default handle does nothing",
         [](Bus& b) {
             b.add(kTakeObj, "A");
             b.add(kTakeObj, "B");
             b.remove("A");
             b.remove("A");
             b.sender.unsubscribe(GamePacketConnection{});
             // A handle with a real id but serial 0 must match no handler; B still runs
             // afterwards.
             b.sender.unsubscribe(GamePacketConnection{action_number(kTakeObj), 0});
         },
         {"B"}, {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own Bus, and it must outlive both sends because the effects hold
        // references to it. Only the log is cleared between the sends, not the subscriptions.
        Bus bus;
        c.setup(bus);
        bus.send(kTakeObj);
        EXPECT_EQ(bus.calls, c.first_send);
        bus.calls.clear();
        bus.send(kTakeObj);
        EXPECT_EQ(bus.calls, c.second_send);
    }
}

TEST(GamePacketSender, HandleOfAnotherRegistryIsIgnored)
{
    Bus first;
    Bus second;
    first.add(kTakeObj, "A");
    second.add(kTakeObj, "B");
    // The handle was issued by the other sender, so giving it to this one must leave B subscribed
    // where it was made.
    first.sender.unsubscribe(second.connections.at("B"));
    second.send(kTakeObj);
    EXPECT_EQ(second.calls, std::vector<std::string>{"B"});
}

TEST(GamePacketSender, ThrowingHandlerLeavesNoDispatchBehind)
{
    Bus bus;
    bool thrown = false;
    bus.add(kTakeObj, "A", [&](GameAction&) {
        // Only the first call throws, so the later sends can show the state the failure left.
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("handler failed");
        }
    });
    bus.add(kTakeObj, "B");
    bus.add(kTakeObj, "C");
    EXPECT_THROW(bus.send(kTakeObj), std::runtime_error);
    // The exception passes through send() to the caller and ends that dispatch: B and C are not
    // called.
    EXPECT_EQ(bus.calls, std::vector<std::string>{"A"});

    // A record left from the failed send would still point into the list: removing B would
    // move it, and the next sends must neither skip nor repeat anyone.
    bus.calls.clear();
    bus.remove("B");
    bus.send(kTakeObj);
    // No handler is subscribed to this id, so the send adds no name; the log below comes from the
    // other send alone.
    bus.send(kOther);
    EXPECT_EQ(bus.calls, (std::vector<std::string>{"A", "C"}));
}

TEST(GamePacketSender, EmptyHandlerRaisesBadCall)
{
    Bus bus;
    // The subscription itself is accepted; the failure comes when the dispatch calls the empty
    // handler, before B is reached.
    bus.sender.subscribe(kTakeObj, GamePacketHandler{});
    bus.add(kTakeObj, "B");
    EXPECT_THROW(bus.send(kTakeObj), std::bad_function_call);
    EXPECT_TRUE(bus.calls.empty());
}

TEST(GamePacketSender, RefusesActionIdsOutsideTheTable)
{
    // One below the first number, the first one past the end, and one far beyond it.
    for (const std::int32_t number : {-1, game_action_count, 1000}) {
        SCOPED_TRACE(number);
        const auto id = static_cast<GameActionId>(number);  // as a number read from bad data would be
        // Created ahead of the Bus so that it catches the reports of both the subscription and the
        // send.
        kovra::testing::LogCapture log;
        Bus bus;
        int called = 0;
        const GamePacketConnection connection = bus.sender.subscribe(id, [&](GameAction&) { ++called; });
        // Serial 0 marks a handle that stands for no subscription.
        EXPECT_EQ(connection.serial, 0u);
        bus.send(id);
        EXPECT_EQ(called, 0);
        // One report comes from subscribe() and one from send(), and each must give the refused
        // number.
        EXPECT_EQ(log.count("EXPECT: "), 2) << log.text();
        EXPECT_EQ(log.count("id = " + std::to_string(number)), 2) << log.text();
    }
    // The counterpart with ids that must be accepted: each reaches its handler exactly once.
    for (const GameActionId id : {GameActionId::obj_clicked, GameActionId::start_dialog}) {
        Bus bus;
        bus.add(id, "edge");
        bus.send(id);
        EXPECT_EQ(bus.calls.size(), 1u) << action_number(id);
    }
}

TEST(GamePacketSender, DestructorSendsActionFortyFive)
{
    // Declared outside the inner scope because the handler writes to it while the sender is being
    // destroyed.
    std::vector<GameActionId> seen;
    {
        GamePacketSender sender;
        sender.subscribe(GameActionId::sender_destroyed, [&](GameAction& action) {
            seen.push_back(action.id());
            EXPECT_FALSE(action.payload());
        });
    }
    EXPECT_EQ(seen, std::vector<GameActionId>{GameActionId::sender_destroyed});
}

TEST(GamePacketSender, ThrowingHandlerOfActionFortyFiveDoesNotEscapeTheDestructor)
{
    kovra::testing::LogCapture log;
    {
        GamePacketSender sender;
        // An exception leaving a destructor ends the program by default, so the sender has to
        // catch this one; its text must then appear in the log.
        sender.subscribe(GameActionId::sender_destroyed, [](GameAction&) { throw std::runtime_error("late listener"); });
    }
    EXPECT_NE(log.text().find("late listener"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace kovra::game::logic
