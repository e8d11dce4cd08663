#include "gui/lib/input_control.h"

#include "corvel/events/events.h"

namespace kovra::game::gui {

namespace {

template <class... Kinds>
bool is_any_of(const corvel::events::Event& event)
{
    return ((dynamic_cast<const Kinds*>(&event) != nullptr) || ...);
}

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
    using namespace corvel;
    return is_any_of<PositionEvent, SelectPressEvent, SelectReleaseEvent, ContextPressEvent, ContextReleaseEvent,
                     WheelEvent, MiddlePressEvent, MiddleReleaseEvent, CharEvent, KeyPressEvent, KeyReleaseEvent>(event);
}

corvel::EventHandled InputControl::handle(const corvel::events::Event& event)
{
    using namespace corvel;
    if (event.owner())
        return false;  // another control took it
    if (const auto* key = dynamic_cast<const KeyPressEvent*>(&event)) {
        if (m_on_key_press)
            m_on_key_press(static_cast<int>(key->key_code()));
    } else if (is_any_of<SelectPressEvent>(event)) {
        run(m_on_select_press);
    } else if (is_any_of<SelectReleaseEvent>(event)) {
        run(m_on_select_release);
    } else if (is_any_of<ContextPressEvent>(event)) {
        run(m_on_context_press);
    } else if (is_any_of<ContextReleaseEvent>(event)) {
        run(m_on_context_release);
    }
    return false;
}

}  // namespace kovra::game::gui
