#pragma once
// The event objects the screen system makes from the framework's input events and offers to
// controls. Each event says its kind, and a control switches on the kind (kind(), is_cursor(),
// is_keyboard()); as<T>() then gives the class of that kind, for its data. Positions and keys
// are read through the event from the input state; each event carries its owner, the first
// control that captured it during the dispatch. Events live on the dispatcher's stack: a
// control keeps no pointer to one beyond its handle call.

#include "base/math/point2.h"

#include <cstdint>

namespace kovra::corvel {

class Control;
class Input;

// What an event is. The cursor events come first, then the keyboard's.
enum class EventKind : std::uint8_t {
    position,         // the cursor moved
    select_press,     // the left button
    select_release,
    middle_press,     // the middle button
    middle_release,
    context_press,    // the right button
    context_release,
    open,             // after the select press of a double click
    context_open,     // after the context press of a double click
    wheel,
    key_press,
    key_release,
    character,
};

namespace events {

class Event {
public:
    explicit Event(EventKind kind) : m_kind(kind) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] EventKind kind() const { return m_kind; }
    [[nodiscard]] bool is_cursor() const { return m_kind <= EventKind::wheel; }
    [[nodiscard]] bool is_keyboard() const { return m_kind >= EventKind::key_press; }
    // The event as the class of its kind (T::is tells which kinds a class stands for); null
    // when it is of another kind.
    template <class T>
    [[nodiscard]] const T* as() const
    {
        return T::is(m_kind) ? static_cast<const T*>(this) : nullptr;
    }

    [[nodiscard]] Control* owner() const { return m_owner; }
    // Set by the screen system while it dispatches the event.
    void set_owner(Control* owner) { m_owner = owner; }

private:
    EventKind m_kind;
    Control* m_owner = nullptr;
};

class CursorEvent : public Event {
public:
    using Event::Event;
};
class KeyboardEvent : public Event {
public:
    using Event::Event;
};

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
    CursorEvent(EventKind kind, Input* input) : events::CursorEvent(kind), BasicEvent(input) {}
    [[nodiscard]] static constexpr bool is(EventKind kind) { return kind <= EventKind::wheel; }
    // The cursor's position, screen coordinates; (0, 0) without an input state.
    [[nodiscard]] math::Point2i position() const;
    [[nodiscard]] bool is_key_down(std::uint32_t virtual_key) const;
};

class PositionEvent : public CursorEvent {
public:
    PositionEvent(Input* input, math::Point2i delta) : CursorEvent(EventKind::position, input), m_delta(delta) {}
    [[nodiscard]] static constexpr bool is(EventKind kind) { return kind == EventKind::position; }
    // New cursor position minus old.
    [[nodiscard]] math::Point2i delta() const { return m_delta; }

private:
    math::Point2i m_delta;
};

// The left, middle and right buttons' presses and releases; the opens follow the press of a
// double click.
template <EventKind Kind>
class ButtonEvent : public CursorEvent {
public:
    explicit ButtonEvent(Input* input) : CursorEvent(Kind, input) {}
    [[nodiscard]] static constexpr bool is(EventKind kind) { return kind == Kind; }
};
class SelectPressEvent : public ButtonEvent<EventKind::select_press> { using ButtonEvent::ButtonEvent; };
class SelectReleaseEvent : public ButtonEvent<EventKind::select_release> { using ButtonEvent::ButtonEvent; };
class MiddlePressEvent : public ButtonEvent<EventKind::middle_press> { using ButtonEvent::ButtonEvent; };
class MiddleReleaseEvent : public ButtonEvent<EventKind::middle_release> { using ButtonEvent::ButtonEvent; };
class ContextPressEvent : public ButtonEvent<EventKind::context_press> { using ButtonEvent::ButtonEvent; };
class ContextReleaseEvent : public ButtonEvent<EventKind::context_release> { using ButtonEvent::ButtonEvent; };
class OpenEvent_ : public ButtonEvent<EventKind::open> { using ButtonEvent::ButtonEvent; };
class ContextOpenEvent : public ButtonEvent<EventKind::context_open> { using ButtonEvent::ButtonEvent; };

class WheelEvent : public CursorEvent {
public:
    // delta: 120 a notch, positive away from the user.
    WheelEvent(Input* input, std::int32_t delta) : CursorEvent(EventKind::wheel, input), m_delta(delta) {}
    [[nodiscard]] static constexpr bool is(EventKind kind) { return kind == EventKind::wheel; }
    [[nodiscard]] std::int32_t delta() const { return m_delta; }

private:
    std::int32_t m_delta;
};

class KeyboardEvent : public events::KeyboardEvent, public BasicEvent {
public:
    KeyboardEvent(EventKind kind, Input* input) : events::KeyboardEvent(kind), BasicEvent(input) {}
    [[nodiscard]] static constexpr bool is(EventKind kind) { return kind >= EventKind::key_press; }
    [[nodiscard]] bool is_key_down(std::uint32_t virtual_key) const;
};

// Shift, Ctrl and Alt held during the event, as the key tables' modifier bits (Tulo::kShiftHeld ...).
[[nodiscard]] unsigned held_modifiers(const KeyboardEvent& event);

class KeyEvent : public KeyboardEvent {
public:
    KeyEvent(EventKind kind, Input* input, std::uint32_t key_code, bool repeat)
        : KeyboardEvent(kind, input), m_key_code(key_code), m_repeat(repeat)
    {
    }
    [[nodiscard]] static constexpr bool is(EventKind kind) { return kind == EventKind::key_press || kind == EventKind::key_release; }
    [[nodiscard]] std::uint32_t key_code() const { return m_key_code; }
    [[nodiscard]] bool is_repeat() const { return m_repeat; }

private:
    std::uint32_t m_key_code;
    bool m_repeat;
};

class KeyPressEvent : public KeyEvent {
public:
    KeyPressEvent(Input* input, std::uint32_t key_code, bool repeat, bool typed_into_field = false)
        : KeyEvent(EventKind::key_press, input, key_code, repeat), m_typed_into_field(typed_into_field)
    {
    }
    [[nodiscard]] static constexpr bool is(EventKind kind) { return kind == EventKind::key_press; }
    // A field of the framework's widgets had the keyboard and took this press: text there, not a
    // command of the screens.
    [[nodiscard]] bool typed_into_field() const { return m_typed_into_field; }

private:
    bool m_typed_into_field;
};

class KeyReleaseEvent : public KeyEvent {
public:
    KeyReleaseEvent(Input* input, std::uint32_t key_code) : KeyEvent(EventKind::key_release, input, key_code, false) {}
    [[nodiscard]] static constexpr bool is(EventKind kind) { return kind == EventKind::key_release; }
};

class CharEvent : public KeyboardEvent {
public:
    // One 8-bit character of the window's code page: only the low 8 bits of the value are kept.
    CharEvent(Input* input, std::uint32_t character, bool repeat)
        : KeyboardEvent(EventKind::character, input), m_character(static_cast<char>(character & 0xFF)), m_repeat(repeat)
    {
    }
    [[nodiscard]] static constexpr bool is(EventKind kind) { return kind == EventKind::character; }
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
