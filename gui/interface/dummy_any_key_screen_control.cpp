/*
 * Ends a wait through the owner's callback: accepts picks the kinds of event to look at, and
 * handle decides which of them count, looking pressed keys up in the shared wait bindings.
 */
#include "gui/interface/dummy_any_key_screen_control.h"

#include "gui/interface/wait_keys.h"

#include "corvel/events/events.h"

namespace kovra::game::gui {

DummyAnyKeyScreenControl::DummyAnyKeyScreenControl(corvel::Control* parent)
{
    // Without a parent the control is left unattached.
    if (parent)
        parent->attach_to(this);
}

DummyAnyKeyScreenControl::~DummyAnyKeyScreenControl() = default;

corvel::EventAccepted DummyAnyKeyScreenControl::accepts(const corvel::events::Event& event)
{
    using corvel::EventKind;
    return event.kind() == EventKind::select_press || event.kind() == EventKind::key_press ||
           event.kind() == EventKind::key_release;
}

corvel::EventHandled DummyAnyKeyScreenControl::handle(const corvel::events::Event& event)
{
    const auto* key = event.as<corvel::KeyPressEvent>();
    const bool ends_wait = event.kind() == corvel::EventKind::select_press ||
                           (key && Tulo::FindKeyBinding(wait_keys(), key->key_code(), corvel::held_modifiers(*key), 0));
    if (!ends_wait)
        return false;
    if (callback)
        callback();
    // The event counts as handled even when no callback is stored.
    return true;
}

}  // namespace kovra::game::gui
