#include "gui/interface/dummy_any_key_screen_control.h"

#include "corvel/events/events.h"

#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {
}

DummyAnyKeyScreenControl::DummyAnyKeyScreenControl(corvel::Control* parent)
{
    if (parent)
        parent->attach_to(this);
}

DummyAnyKeyScreenControl::~DummyAnyKeyScreenControl() = default;

corvel::EventAccepted DummyAnyKeyScreenControl::accepts(const corvel::events::Event& event)
{
    return dynamic_cast<const corvel::SelectPressEvent*>(&event) != nullptr ||
           dynamic_cast<const corvel::KeyEvent*>(&event) != nullptr;
}

corvel::EventHandled DummyAnyKeyScreenControl::handle(const corvel::events::Event& event)
{
    const auto* key = dynamic_cast<const corvel::KeyPressEvent*>(&event);
    const bool ends_wait =
        dynamic_cast<const corvel::SelectPressEvent*>(&event) != nullptr ||
        (key && key->key_code() == platform::vk_space);
    if (!ends_wait)
        return false;
    if (callback)
        callback();
    return true;
}

}  // namespace kovra::game::gui
