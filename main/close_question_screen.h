#pragma once
// The question asked when the player closes the window: a modal box with the skin's texts at
// "menu/confirm_close". Enter (or its "yes" button) confirms, Escape (or "no") declines; the
// owner pops the box when the player declines.

#include "gui/session/modal_screen_with_text.h"

#include <functional>
#include <memory>

namespace kovra::corvel {
class ImageTextPushButton;
}

namespace kovra::game {

class CloseQuestionScreen : public gui::ModalScreenWithText {
public:
    explicit CloseQuestionScreen(gui::ScreenSystem* system);
    ~CloseQuestionScreen() override;

    void set_on_result(std::function<void()> accepted) { m_on_result = std::move(accepted); }
    void set_on_decline(std::function<void()> declined) { m_on_decline = std::move(declined); }

    void on_forward() override;
    void on_back() override;

private:
    std::function<void()> m_on_result;
    std::function<void()> m_on_decline;
    std::unique_ptr<corvel::ImageTextPushButton> m_yes;
    std::unique_ptr<corvel::ImageTextPushButton> m_no;
    bool m_answered = false;
};

}  // namespace kovra::game
