#pragma once
// One page of the program (a menu, the play screen, a modal box) as the screen stack sees it:
// enabled or not, modal or not, and the hooks the stack calls as the screen is pushed, covered,
// uncovered and popped. A screen destroyed while stacked leaves a null entry behind.

#include <memory>

namespace kovra::screens {

class ScreenSystem;

class Screen {
public:
    // Not stacked yet, disabled, not modal.
    explicit Screen(ScreenSystem* system);
    // A stacked screen is forgotten by its system first.
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    virtual void on_enabled() {}
    virtual void on_disabled() {}
    // A change was requested while this screen is the top and not modal.
    virtual void on_change_requested() {}
    virtual void on_activated() {}
    virtual void on_deactivated() {}
    // A change was requested while this screen is the top, modal or not.
    virtual void on_request_queued() {}
    // One fixed step of the screen's own work.
    virtual void on_calculate() {}

    [[nodiscard]] ScreenSystem* screen_system() const;
    [[nodiscard]] bool is_enabled() const;
    [[nodiscard]] bool is_modal() const;
    [[nodiscard]] bool is_top() const;
    void set_modal(bool modal);
    // on_enabled or on_disabled when the flag changes.
    void set_enabled(bool enabled);
    void disable();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::screens
