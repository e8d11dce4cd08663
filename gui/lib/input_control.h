#pragma once
// A control without looks that hands raw input to its owner: key presses and the left and
// right button's presses and releases go to callbacks. It never captures an event, so the
// controls under it still see everything. The main menu, the brush effect editor and the level
// lighting listen through it, each with its key table.

#include "corvel/controls/control.h"

#include <cstdint>
#include <functional>

namespace kovra::game::gui {

class InputControl : public corvel::Control {
public:
    // The pressed key, with Shift, Ctrl and Alt as held (key-table bits).
    using KeyCallback = std::function<void(std::uint32_t virtual_key, unsigned held)>;
    using Callback = std::function<void()>;

    InputControl();
    ~InputControl() override;

    // Makes the control a child of the parent (on top of its children).
    void add_to_parent(corvel::Control* parent);

    void set_on_key_press(KeyCallback callback) { m_on_key_press = std::move(callback); }
    void set_on_select_press(Callback callback) { m_on_select_press = std::move(callback); }
    void set_on_select_release(Callback callback) { m_on_select_release = std::move(callback); }

    // Cursor, button, wheel and keyboard events (all but the opens of a double click).
    [[nodiscard]] corvel::EventAccepted accepts(const corvel::events::Event& event) override;
    // Runs the matching callback for an event nobody took yet (a key typed into a field is
    // text there: no callback); never captures it.
    [[nodiscard]] corvel::EventHandled handle(const corvel::events::Event& event) override;

private:
    KeyCallback m_on_key_press;
    Callback m_on_select_press;
    Callback m_on_select_release;
    Callback m_on_context_press;    // no setter: a right press reaches an empty slot
    Callback m_on_context_release;  // no setter
};

}  // namespace kovra::game::gui
