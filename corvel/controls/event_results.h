#pragma once
// The controls' one-byte answers to the screen system's events: whether a control wants an
// event (accepts) and whether it captured it (handle). Both are false when made without a value.

namespace kovra::corvel {

namespace events {
class Event;
}

class EventAccepted {
public:
    EventAccepted() = default;
    EventAccepted(bool accepted) : m_value(accepted) {}  // NOLINT: made from a bool on purpose
    explicit operator bool() const { return m_value; }

private:
    bool m_value = false;
};

class EventHandled {
public:
    EventHandled() = default;
    EventHandled(bool captured) : m_value(captured) {}  // NOLINT: made from a bool on purpose
    explicit operator bool() const { return m_value; }

private:
    bool m_value = false;
};

}  // namespace kovra::corvel
