#pragma once
// The screen stack joined to the widget tree and to the window's input. Pushed screens put
// their root control's widget into the widget root and popped ones take it out; each window
// message becomes an event that the visible, enabled controls are offered, children before
// parents and top-most first, the first one to capture it becoming its owner; the cursor
// resting on a control shows that control's tooltip. The game derives its own screen system
// from this one and overrides on_calculating.

#include "corvel/screens/screen_system.h"

#include "base/math/point2.h"

#include <cstdint>
#include <memory>

namespace Tulo {
class WidgetManager;
}

namespace kovra::corvel {

class Input;
class ResourceManager;
class Tooltip;

namespace events {
class Event;
}

// The window messages the screen system reads (the numbers of the window procedure).
enum ScreenMessage : std::uint32_t {
    screen_message_key_down = 0x0100,
    screen_message_key_up = 0x0101,
    screen_message_char = 0x0102,
    screen_message_sys_key_down = 0x0104,
    screen_message_sys_key_up = 0x0105,
    screen_message_sys_char = 0x0106,
    screen_message_nc_mouse_move = 0x00A0,
    screen_message_mouse_move = 0x0200,
    screen_message_left_down = 0x0201,
    screen_message_left_up = 0x0202,
    screen_message_left_double = 0x0203,
    screen_message_right_down = 0x0204,
    screen_message_right_up = 0x0205,
    screen_message_right_double = 0x0206,
    screen_message_middle_down = 0x0207,
    screen_message_middle_up = 0x0208,
    screen_message_wheel = 0x020A,
    screen_message_mouse_hover = 0x02A1,
};

class ScreenSystem : public screens::ScreenSystem {
public:
    // Neither is owned; both may be null in tests (no widgets, no resources).
    ScreenSystem(Tulo::WidgetManager* widget_root, ResourceManager* resources);
    ~ScreenSystem() override;

    [[nodiscard]] Tulo::WidgetManager* widget_root() const;
    [[nodiscard]] ResourceManager* resource_manager() const;
    [[nodiscard]] Input& input() const;
    // The stacked BasicScreens that were pushed modal.
    [[nodiscard]] int modal_count() const;
    // A modal screen destroyed while stacked stops counting.
    void forget_modal_screen();

    // One window message. While screen changes are pending no event is made, but the key table
    // and the cursor position still follow the keys and the mouse, so that no key stays down.
    void on_window_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    // Offers the event to the accepting controls; the first to capture it becomes its owner.
    // Nothing while changes are pending.
    void dispatch(events::Event& event);
    // The event being dispatched; null outside a dispatch.
    [[nodiscard]] const events::Event* current_event() const;

    [[nodiscard]] std::shared_ptr<Tooltip> shown_tooltip() const;
    // Shows the tooltip as the widget root's popup, centred above the point and kept on the
    // screen.
    void show_tooltip(std::shared_ptr<Tooltip> tooltip, math::Point2i point);

    // The application's cursor kind (0 without an application).
    [[nodiscard]] int cursor_kind() const;
    void set_cursor_kind(int kind);
    // false: remembers the kind and hides the system cursor (kind 11); true: restores it.
    void hold_cursor(bool release);
    void set_custom_cursors(bool on);
    void set_display_mode(bool windowed, bool acceleration_3d);
    [[nodiscard]] bool is_3d_available() const;

    void on_screen_pushed(screens::Screen* screen) override;
    void on_modal_screen_pushed(screens::Screen* screen) override;
    void on_screen_popping() override;
    void on_calculating() override {}

private:
    void attach_screen(screens::Screen* screen, bool modal);
    [[nodiscard]] math::Point2i map_point(std::intptr_t lparam) const;
    void check_tooltip(math::Point2i point);
    void look_up_tooltip(std::intptr_t lparam);
    void dispatch_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

    struct Impl;
    std::unique_ptr<Impl> m;
};

// Where a tooltip of size w x h shown for the cursor at (x, y) goes on a screen screen_width
// wide: centred on x and kept inside the screen, its bottom two pixels above y's line.
[[nodiscard]] math::Point2i tooltip_place(math::Point2i cursor, int w, int h, int screen_width);

}  // namespace kovra::corvel
