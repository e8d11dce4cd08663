#pragma once
// The base of every clickable button: turns the screen system's cursor events into two flags,
// pressed and hovered, runs the activation callback when a press and a release both land on the
// button, plays the button's sound for every state change, can narrow its hit area to the
// opaque pixels of a mask, and can drive the mouse cursor itself. Derived buttons draw from
// visual_state() and override the four notifications (calling the base first).

#include "corvel/controls/control.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {

class BasicButton : public Control {
public:
    // Visual states, the index of a derived button's per-state images.
    enum VisualState : int { state_normal = 0, state_active = 1, state_selected = 2, state_disabled = 3 };

    BasicButton();
    // Reads "/input_mask" (an image resource) and "/sound" (attribute "path") at the path.
    BasicButton(Control* parent, const std::string& skin_path);
    ~BasicButton() override;

    [[nodiscard]] bool contains(const math::Point2i& point) const override;
    // The control's tooltip while hovered, none otherwise.
    [[nodiscard]] std::shared_ptr<Tooltip> tooltip() const override;
    [[nodiscard]] EventAccepted accepts(const events::Event& event) override;
    [[nodiscard]] EventHandled handle(const events::Event& event) override;
    void on_visibility_changed() override;

    // Pressed became true / false; hovered became true / false.
    virtual void on_selected();
    virtual void on_deselected();
    virtual void on_activated();
    virtual void on_deactivated();

    void set_on_activate(std::function<void()> callback);
    void set_on_hover(std::function<void(bool)> callback);
    // Called with the new state as a press or a release of the pointer changes it, while that
    // input is handed out (so the input's own time can be asked of the input state).
    void set_on_press_change(std::function<void(bool)> callback);
    // An image narrows the hit test to its pixels of non-zero alpha and makes the button set
    // the cursor itself; null gives the hand cursor of the control back.
    void set_input_mask(std::shared_ptr<Tulo::MemoryImage> mask);
    void use_own_cursor();
    // "%state%" in the path is replaced by the name of the notification that plays it.
    void set_sound(const std::string& path);
    [[nodiscard]] const std::string& sound() const;

    // 3 disabled, else 2 pressed, else 1 hovered, else 0.
    [[nodiscard]] int visual_state() const;
    [[nodiscard]] bool is_pressed() const;
    [[nodiscard]] bool is_hovered() const;
    // A change to true sends on_selected and then runs the activation callback.
    void set_pressed(bool pressed);
    void release() { set_pressed(false); }

private:
    struct Impl;

    void play_state_sound(const char* state) const;
    // What the widget tree the button is in (or last set the cursor of) asks its application;
    // null without one.
    [[nodiscard]] Tulo::WidgetHost* cursor_owner() const;
    void set_cursor_kind(int kind) const;
    void track_own_cursor(bool over_unowned);

    std::unique_ptr<Impl> m;
};

}  // namespace kovra::corvel
