#pragma once
// The question asked before the program closes. "/ok" (or Enter) pops the box and then calls
// the notification (the owner's exit); "/cancel" (or Escape) pops it and then calls the cancel
// callback (which resumes a paused game).

#include "gui/menus/modal_box.h"

#include <functional>

namespace kovra::game::gui {

class ConfirmCloseGameScreen : public ModalBox {
public:
    explicit ConfirmCloseGameScreen(ScreenSystem* system);

    void set_callback(std::function<void()> notify) { m_notify = std::move(notify); }
    void set_cancel_callback(std::function<void()> cancel) { m_cancel = std::move(cancel); }

    void on_forward() override;
    void on_back() override;

private:
    std::function<void()> m_notify;
    std::function<void()> m_cancel;
};

}  // namespace kovra::game::gui
