#pragma once
// Ends a wait on any left click or on the space key (the pause screen waits with it): both are
// captured and run the owner's callback. Other keys are accepted but left alone.

#include "corvel/controls/control.h"

#include <functional>

namespace kovra::game::gui {

class DummyAnyKeyScreenControl : public corvel::Control {
public:
    // Attached to the parent at once.
    explicit DummyAnyKeyScreenControl(corvel::Control* parent);
    ~DummyAnyKeyScreenControl() override;

    std::function<void()> callback;  // empty at first; the owner stores it

    [[nodiscard]] corvel::EventAccepted accepts(const corvel::events::Event& event) override;
    [[nodiscard]] corvel::EventHandled handle(const corvel::events::Event& event) override;
};

}  // namespace kovra::game::gui
