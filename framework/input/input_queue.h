#pragma once
// The application's one queue of window input: the framework's loop reads it for the widget
// tree and the demo recording (one event per pass), the shell reads it for its screens (all
// that waits, at the next screen step). Each reader takes the events put in for it, in arrival
// order; an event both want is held once. The loop puts in its own share; a reader above it
// subscribes to the kinds it reads, and the window procedure offers it each event as it comes.

#include "framework/input/input_event.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

namespace Tulo {

enum class InputReader : std::uint8_t { widgets = 1, screens = 2 };

// A set of input kinds.
class InputKinds {
public:
    constexpr InputKinds() = default;
    constexpr InputKinds(std::initializer_list<InputKind> kinds)
    {
        for (const InputKind kind : kinds)
            m_bits |= bit(kind);
    }
    [[nodiscard]] constexpr bool has(InputKind kind) const { return (m_bits & bit(kind)) != 0; }

private:
    static constexpr std::uint32_t bit(InputKind kind) { return 1u << static_cast<unsigned>(kind); }
    std::uint32_t m_bits = 0;
};

// What a reader above the loop reads of the window's input: the kinds the queue holds for it
// until it takes them, and the kinds the application hands it at once (OnWindowInput) because it
// acts on them before its next step.
struct InputSubscription {
    InputKinds queued;
    InputKinds at_once;
};

class InputQueue {
public:
    // Replaces the reader's subscription; an empty one ends it (what waits for the reader stays).
    void subscribe(InputReader reader, const InputSubscription& subscription);
    // Puts the event in for every reader whose subscription queues its kind.
    void offer(const InputEvent& input);
    // Some reader wants events of the kind handed to it at once.
    [[nodiscard]] bool wanted_at_once(InputKind kind) const;

    // Appends the event for the reader. When the last event held is the same one (the other
    // reader's copy of this input), the reader joins it instead: each reader's order is the
    // same either way.
    void push(const InputEvent& input, InputReader reader);
    // The oldest event the reader has not taken, now taken; none when nothing waits for it.
    [[nodiscard]] std::optional<InputEvent> take(InputReader reader);
    // Every event waiting for the reader, in order, now taken.
    [[nodiscard]] std::vector<InputEvent> take_all(InputReader reader);
    // Drops what waits for the reader.
    void clear(InputReader reader);

    // What waits for the reader, in order, left in place.
    [[nodiscard]] std::vector<InputEvent> waiting(InputReader reader) const;
    [[nodiscard]] std::size_t count(InputReader reader) const;
    [[nodiscard]] bool empty(InputReader reader) const { return count(reader) == 0; }
    // Nothing waits for any reader.
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    // The newest event waiting for the reader; none when nothing waits.
    [[nodiscard]] std::optional<InputEvent> last(InputReader reader) const;

private:
    struct Entry {
        InputEvent input;
        std::uint8_t readers = 0;  // InputReader bits still to take it
    };
    [[nodiscard]] static std::uint8_t bit(InputReader reader) { return static_cast<std::uint8_t>(reader); }
    // Removes the reader from the entry; an entry nobody waits for leaves the queue.
    std::deque<Entry>::iterator take_from(std::deque<Entry>::iterator entry, InputReader reader);

    [[nodiscard]] static std::size_t slot(InputReader reader);

    std::deque<Entry> m_entries;
    std::array<InputSubscription, 8> m_subscriptions{};  // by the reader's bit
};

}  // namespace Tulo
