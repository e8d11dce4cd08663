#include "gui/lib/input_control.h"

#include "corvel/events/events.h"

namespace kovra::game::gui {

namespace {

void run(const std::function<void()>& callback)
{
    if (callback)
        callback();
}

}  // namespace

InputControl::InputControl() = default;
InputControl::~InputControl() = default;

void InputControl::add_to_parent(corvel::Control* parent)
{
    if (parent)
        parent->attach_to(this);
}

corvel::EventAccepted InputControl::accepts(const corvel::events::Event& event)
{
    // Every kind but the opens of a double click.
    return event.kind() != corvel::EventKind::open && event.kind() != corvel::EventKind::context_open;
}

corvel::EventHandled InputControl::handle(const corvel::events::Event& event)
{
    using corvel::EventKind;
    if (event.owner())
        return false;  // another control took it
    switch (event.kind()) {
    case EventKind::key_press: {
        // A key typed into a field is text there, not a command.
        const auto& key = *event.as<corvel::KeyPressEvent>();
        if (m_on_key_press && !key.typed_into_field())
            m_on_key_press(key.key_code(), corvel::held_modifiers(key));
        break;
    }
    case EventKind::select_press: run(m_on_select_press); break;
    case EventKind::select_release: run(m_on_select_release); break;
    case EventKind::context_press: run(m_on_context_press); break;
    case EventKind::context_release: run(m_on_context_release); break;
    default: break;
    }
    return false;
}

}  // namespace kovra::game::gui
