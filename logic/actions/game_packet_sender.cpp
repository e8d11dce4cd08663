/*
 * Keeps a handler list per action id and walks it for each send. A running send has a record in
 * m_dispatches that points to the next handler; unsubscribe moves such records on before it erases
 * an entry, which lets handlers change the lists in mid-send. Serials from one counter tie a
 * handle to its entry.
 */
#include "logic/actions/game_packet_sender.h"

#include "logic/actions/game_action_catalogue.h"

#include "base/log/log.h"
#include "base/log/report.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace kovra::game::logic {

namespace {

std::uint64_t next_serial()
{
    static std::atomic<std::uint64_t> counter{0};
    // Increments before returning, so the first serial is 1 and 0 stays free for the empty handle.
    return ++counter;
}

bool expect_valid_id(std::int32_t id)
{
    if (is_valid_action_id(id))
        return true;
    error_log << "EXPECT: 0 <= id && id < 65 (id = " << id << ")" << std::endl;
    return false;
}

}  // namespace

GamePacketSender::~GamePacketSender()
{
    // The lists still exist while the destructor body runs, so handlers can unsubscribe from here.
    // An exception must not leave a destructor, hence the catches.
    GameAction destroyed(GameActionId::sender_destroyed);
    try {
        send(destroyed);
    } catch (const std::exception& e) {
        report_exception(KOVRA_HERE, e);
    } catch (...) {
        error_log << "EXPECT: no exception from a handler of action 45" << std::endl;
    }
}

GamePacketConnection GamePacketSender::subscribe(GameActionId action, GamePacketHandler handler, GamePacketStage stage)
{
    const std::int32_t id = action_number(action);
    if (!expect_valid_id(id))
        return {};
    const std::uint64_t serial = next_serial();
    HandlerList& list = m_lists[id];
    // With entries L1, L2, S1 a new listener goes between L2 and S1, and a new screen goes after
    // S1.
    const auto first_screen = stage == GamePacketStage::screen
                                  ? list.end()
                                  : std::find_if(list.begin(), list.end(),
                                                 [](const Entry& e) { return e.stage == GamePacketStage::screen; });
    // A running send past its last listener does not hear one that joins now, as it would not
    // hear one appended after its end.
    list.insert(first_screen, Entry{serial, stage, std::make_shared<const GamePacketHandler>(std::move(handler))});
    return {id, serial};
}

void GamePacketSender::unsubscribe(const GamePacketConnection& connection)
{
    if (!is_valid_action_id(connection.id) || connection.serial == 0)
        return;
    HandlerList& list = m_lists[connection.id];
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Entry& e) { return e.serial == connection.serial; });
    if (found == list.end())
        return;
    // Nested sends of one id may wait at the same entry, so every record is checked. The id is
    // compared first because iterators of different lists must not be compared. The step comes
    // before the erase, which invalidates the iterator.
    for (Dispatch& dispatch : m_dispatches) {
        if (dispatch.id == connection.id && dispatch.next == found)
            ++dispatch.next;
    }
    list.erase(found);
}

void GamePacketSender::send(GameAction& action)
{
    const std::int32_t id = action.number();
    if (!expect_valid_id(id))
        return;
    HandlerList& list = m_lists[id];
    m_dispatches.push_back(Dispatch{id, list.begin()});
    const std::size_t index = m_dispatches.size() - 1;
    // Removes our record however the send ends, exceptions included, so that a later send
    // never meets a stale record. Records are strictly nested: ours is always the last one.
    struct PopRecord {
        std::vector<Dispatch>& records;
        ~PopRecord() { records.pop_back(); }
    } const pop{m_dispatches};
    for (;;) {
        Dispatch& dispatch = m_dispatches[index];  // re-read: nested sends may grow the array
        if (dispatch.next == list.end())
            return;
        // This copy keeps the function alive if the handler erases its own entry.
        const std::shared_ptr<const GamePacketHandler> handler = dispatch.next->handler;
        // Advancing before the call leaves the record on an entry that unsubscribe can still
        // correct, and it lets a nested send start its own walk.
        ++dispatch.next;
        (*handler)(action);  // an empty function throws std::bad_function_call
    }
}

std::size_t GamePacketSender::handler_count(GameActionId action) const
{
    const std::int32_t id = action_number(action);
    return is_valid_action_id(id) ? m_lists[id].size() : 0;
}

GamePacketConnection answer_sender_requests(GamePacketSender& bus)
{
    // The captured reference cannot outlive the bus, since the bus itself holds the handler.
    return bus.subscribe(GameActionId::game_packet_sender_request, [&bus](GameAction& action) {
        if (const auto data = action.data<GameActionId::game_packet_sender_request>())
            data->game_packet_sender = &bus;
    });
}

}  // namespace kovra::game::logic
