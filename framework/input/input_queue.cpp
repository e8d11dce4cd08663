#include "framework/input/input_queue.h"

#include <algorithm>
#include <bit>

namespace Tulo {

std::size_t InputQueue::slot(InputReader reader) { return static_cast<std::size_t>(std::countr_zero(bit(reader))); }

void InputQueue::subscribe(InputReader reader, const InputSubscription& subscription)
{
    m_subscriptions[slot(reader)] = subscription;
}

void InputQueue::offer(const InputEvent& input)
{
    for (std::size_t reader = 0; reader < m_subscriptions.size(); ++reader)
        if (m_subscriptions[reader].queued.has(input.kind))
            push(input, static_cast<InputReader>(1u << reader));
}

bool InputQueue::wanted_at_once(InputKind kind) const
{
    return std::any_of(m_subscriptions.begin(), m_subscriptions.end(),
                       [kind](const InputSubscription& s) { return s.at_once.has(kind); });
}

void InputQueue::push(const InputEvent& input, InputReader reader)
{
    // Joining only the last entry keeps every reader's order: nothing follows it yet.
    if (!m_entries.empty() && m_entries.back().input == input && (m_entries.back().readers & bit(reader)) == 0) {
        m_entries.back().readers |= bit(reader);
        return;
    }
    m_entries.push_back(Entry{input, bit(reader)});
}

std::deque<InputQueue::Entry>::iterator InputQueue::take_from(std::deque<Entry>::iterator entry, InputReader reader)
{
    entry->readers &= static_cast<std::uint8_t>(~bit(reader));
    return entry->readers == 0 ? m_entries.erase(entry) : entry + 1;
}

std::optional<InputEvent> InputQueue::take(InputReader reader)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return (e.readers & bit(reader)) != 0; });
    if (found == m_entries.end())
        return std::nullopt;
    const InputEvent input = found->input;
    take_from(found, reader);
    return input;
}

std::vector<InputEvent> InputQueue::take_all(InputReader reader)
{
    std::vector<InputEvent> taken;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if ((it->readers & bit(reader)) == 0) {
            ++it;
            continue;
        }
        taken.push_back(it->input);
        it = take_from(it, reader);
    }
    return taken;
}

void InputQueue::clear(InputReader reader) { (void)take_all(reader); }

std::vector<InputEvent> InputQueue::waiting(InputReader reader) const
{
    std::vector<InputEvent> events;
    for (const Entry& e : m_entries)
        if ((e.readers & bit(reader)) != 0)
            events.push_back(e.input);
    return events;
}

std::size_t InputQueue::count(InputReader reader) const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return (e.readers & bit(reader)) != 0; }));
}

std::optional<InputEvent> InputQueue::last(InputReader reader) const
{
    const auto found = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                    [&](const Entry& e) { return (e.readers & bit(reader)) != 0; });
    return found == m_entries.rend() ? std::nullopt : std::optional<InputEvent>(found->input);
}

}  // namespace Tulo
