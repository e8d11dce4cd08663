#pragma once
// The event objects the screen system makes from window messages and offers to controls. A
// control tells the kinds apart by run-time type tests against these classes, so the class tree
// is part of the contract. Positions and keys are read through the event from the input state;
// each event carries its owner, the first control that captured it during the dispatch. Events
// live on the dispatcher's stack: a control keeps no pointer to one beyond its handle call.

#include "base/math/point2.h"

#include <cstdint>

namespace kovra::corvel {

class Control;
class Input;

namespace events {

class Event {
public:
    Event() = default;
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Control* owner() const { return m_owner; }
    // Set by the screen system while it dispatches the event.
    void set_owner(Control* owner) { m_owner = owner; }

private:
    Control* m_owner = nullptr;
};

class CursorEvent : public Event {};
class KeyboardEvent : public Event {};
// Nothing in the system makes these three kinds.
class ActivatedEvent : public Event {};
class CursorActivatedEvent : public ActivatedEvent {};
class KeyboardActivatedEvent : public ActivatedEvent {};

}  // namespace events

// Access to the input state; not polymorphic.
class BasicEvent {
public:
    explicit BasicEvent(Input* input) : m_input(input) {}
    [[nodiscard]] Input* input() const { return m_input; }

private:
    Input* m_input;  // not owned
};

class CursorEvent : public events::CursorEvent, public BasicEvent {
public:
    explicit CursorEvent(Input* input) : BasicEvent(input) {}
    // The cursor's position, screen coordinates; (0, 0) without an input state.
    [[nodiscard]] math::Point2i position() const;
    [[nodiscard]] bool is_key_down(std::uint32_t virtual_key) const;
};

class PositionEvent : public CursorEvent {
public:
    PositionEvent(Input* input, math::Point2i delta) : CursorEvent(input), m_delta(delta) {}
    // New cursor position minus old.
    [[nodiscard]] math::Point2i delta() const { return m_delta; }

private:
    math::Point2i m_delta;
};

// The left, middle and right buttons' presses and releases; the opens follow the press of a
// double click.
class SelectPressEvent : public CursorEvent { using CursorEvent::CursorEvent; };
class SelectReleaseEvent : public CursorEvent { using CursorEvent::CursorEvent; };
class MiddlePressEvent : public CursorEvent { using CursorEvent::CursorEvent; };
class MiddleReleaseEvent : public CursorEvent { using CursorEvent::CursorEvent; };
class ContextPressEvent : public CursorEvent { using CursorEvent::CursorEvent; };
class ContextReleaseEvent : public CursorEvent { using CursorEvent::CursorEvent; };
class OpenEvent_ : public CursorEvent { using CursorEvent::CursorEvent; };
class ContextOpenEvent : public CursorEvent { using CursorEvent::CursorEvent; };

class WheelEvent : public CursorEvent {
public:
    // delta: the signed high 16 bits of the wheel message's word parameter.
    WheelEvent(Input* input, std::int32_t delta) : CursorEvent(input), m_delta(delta) {}
    [[nodiscard]] std::int32_t delta() const { return m_delta; }

private:
    std::int32_t m_delta;
};

class KeyboardEvent : public events::KeyboardEvent, public BasicEvent {
public:
    explicit KeyboardEvent(Input* input) : BasicEvent(input) {}
    [[nodiscard]] bool is_key_down(std::uint32_t virtual_key) const;
};

class KeyEvent : public KeyboardEvent {
public:
    KeyEvent(Input* input, std::uint32_t key_code, bool repeat) : KeyboardEvent(input), m_key_code(key_code), m_repeat(repeat) {}
    [[nodiscard]] std::uint32_t key_code() const { return m_key_code; }
    [[nodiscard]] bool is_repeat() const { return m_repeat; }

private:
    std::uint32_t m_key_code;
    bool m_repeat;
};

class KeyPressEvent : public KeyEvent {
public:
    KeyPressEvent(Input* input, std::uint32_t key_code, bool repeat, bool typed_into_field = false)
        : KeyEvent(input, key_code, repeat), m_typed_into_field(typed_into_field)
    {
    }
    // A field of the framework's widgets had the keyboard and took this press: text there, not a
    // command of the screens.
    [[nodiscard]] bool typed_into_field() const { return m_typed_into_field; }

private:
    bool m_typed_into_field;
};

class KeyReleaseEvent : public KeyEvent {
public:
    KeyReleaseEvent(Input* input, std::uint32_t key_code) : KeyEvent(input, key_code, false) {}
};

class CharEvent : public KeyboardEvent {
public:
    // One 8-bit character of the window's code page: only the low 8 bits of the value are kept.
    CharEvent(Input* input, std::uint32_t character, bool repeat)
        : KeyboardEvent(input), m_character(static_cast<char>(character & 0xFF)), m_repeat(repeat)
    {
    }
    [[nodiscard]] char character() const { return m_character; }
    [[nodiscard]] bool is_repeat() const { return m_repeat; }

private:
    char m_character;
    bool m_repeat;
};

// A control's answers: accepted (by accepts) and captured (by handle). False by default.
class EventAccepted {
public:
    EventAccepted() = default;
    EventAccepted(bool value) : m_value(value) {}  // NOLINT: made from a bool where an answer is due
    explicit operator bool() const { return m_value; }

private:
    bool m_value = false;
};

class EventHandled {
public:
    EventHandled() = default;
    EventHandled(bool value) : m_value(value) {}  // NOLINT: made from a bool where an answer is due
    explicit operator bool() const { return m_value; }

private:
    bool m_value = false;
};

}  // namespace kovra::corvel
