#pragma once
// The screen stack joined to the widget tree and to the window's input. Pushed screens put
// their root control's widget into the widget root and popped ones take it out; each input
// event becomes an event that the visible, enabled controls are offered, children before
// parents and top-most first, the first one to capture it becoming its owner; the cursor
// resting on a control shows that control's tooltip. The game derives its own screen system
// from this one and overrides on_calculating.

#include "corvel/screens/screens_screen_system.h"

#include "framework/input/input_event.h"

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>

namespace kovra::corvel {

class AppHost;
class Input;
class ResourceManager;
class Tooltip;

class ScreenSystem : public screens::ScreenSystem {
public:
    // None is owned; each may be null in tests (no widgets, no resources, no application).
    ScreenSystem(Tulo::WidgetManager* widget_root, ResourceManager* resources, AppHost* app = nullptr);
    ~ScreenSystem() override;

    [[nodiscard]] Tulo::WidgetManager* widget_root() const;
    [[nodiscard]] ResourceManager* resource_manager() const;
    // The application the screens run in; null without one.
    [[nodiscard]] AppHost* app_host() const;
    [[nodiscard]] Input& input() const;
    // The stacked BasicScreens that were pushed modal.
    [[nodiscard]] int modal_count() const;
    // A modal screen destroyed while stacked stops counting.
    void forget_modal_screen();

    // One input event as the framework handed it on (its point in the game's coordinates, a key
    // press marked when a text field took it). While screen changes are pending no event is
    // made, but the key table and the cursor position still follow the keys and the mouse, so
    // that no key stays down.
    void on_input(const Tulo::InputEvent& input);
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
    void check_tooltip(math::Point2i point);
    void look_up_tooltip(math::Point2i point);
    void dispatch_input(const Tulo::InputEvent& input);

    struct Impl;
    std::unique_ptr<Impl> m;
};

// Where a tooltip of size w x h shown for the cursor at (x, y) goes on a screen screen_width
// wide: centred on x and kept inside the screen, its bottom two pixels above y's line.
[[nodiscard]] math::Point2i tooltip_place(math::Point2i cursor, int w, int h, int screen_width);
// The place of a w x h tooltip moved off the box of what it names: above it, or below it when
// there is no room above; unmoved when it lies clear already.
[[nodiscard]] math::Point2i tooltip_place_clear_of(math::Point2i place, int w, int h, const math::Rect2i& named);

}  // namespace kovra::corvel
