#pragma once
// The application's one queue of window input: the window procedure puts each typed event in as
// it comes, the main loop takes them one at a time between update steps and hands each down the
// one path (demo recording, the widgets, then the screens above). Nothing is queued after a
// close; one timer notice waits at a time, and so does one display or colour change.

#include "framework/input/input_event.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace Tulo {

class InputQueue {
public:
    // Appends the event; false when the rules above drop it.
    bool push(const InputEvent& input);
    // The oldest event, now taken; none when the queue is empty.
    [[nodiscard]] std::optional<InputEvent> take();
    [[nodiscard]] bool empty() const { return m_events.empty(); }
    [[nodiscard]] std::size_t size() const { return m_events.size(); }
    void clear() { m_events.clear(); }

private:
    std::deque<InputEvent> m_events;
};

}  // namespace Tulo
