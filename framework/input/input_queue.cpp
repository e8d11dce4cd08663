/*
 * Keeps events in arrival order, refusing some at the back and handing them out from the front.
 */
#include "framework/input/input_queue.h"

#include <algorithm>

namespace Tulo {

namespace {

bool IsDisplayNotice(const InputEvent& input)
{
    return input.kind == InputKind::display_change || input.kind == InputKind::colors_change;
}

}  // namespace

bool InputQueue::push(const InputEvent& input)
{
    if (!m_events.empty()) {
        const InputEvent& last = m_events.back();
        if (last.kind == InputKind::close)
            return false;  // nothing follows a close
        // Compares the newest event alone: timer, key, timer keeps all three.
        if (input.kind == InputKind::timer && last.kind == InputKind::timer)
            return false;
    }
    // Searches the whole queue, and either kind blocks the other: a waiting display_change also
    // drops a colors_change.
    if (IsDisplayNotice(input) && std::any_of(m_events.begin(), m_events.end(), IsDisplayNotice))
        return false;
    m_events.push_back(input);
    return true;
}

std::optional<InputEvent> InputQueue::take()
{
    if (m_events.empty())
        return std::nullopt;
    const InputEvent input = m_events.front();
    m_events.pop_front();
    return input;
}

}  // namespace Tulo
