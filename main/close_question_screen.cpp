/*
 * Puts a yes/no question in a modal box and reports the answer through one of two callbacks. Each
 * button leads to the same handler as the forward or back input, and whichever handler runs first
 * sets the flag that silences both.
 */
#include "main/close_question_screen.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"

namespace kovra::game {

CloseQuestionScreen::CloseQuestionScreen(gui::ScreenSystem* system)
    : gui::ModalScreenWithText(system, "menu/confirm_close"),
      m_yes(std::make_unique<corvel::ImageTextPushButton>(&control(), skin_path() + "/yes")),
      m_no(std::make_unique<corvel::ImageTextPushButton>(&control(), skin_path() + "/no"))
{
    m_yes->set_on_activate([this] { on_forward(); });
    m_no->set_on_activate([this] { on_back(); });
}

CloseQuestionScreen::~CloseQuestionScreen() = default;

// One answer only: a key and a click in the same step must not answer twice.
void CloseQuestionScreen::on_forward()
{
    if (m_answered)
        return;
    // Set before the callback runs, so a callback that leads back into either handler finds the
    // question already answered.
    m_answered = true;
    if (m_on_result)
        m_on_result();
}

void CloseQuestionScreen::on_back()
{
    if (m_answered)
        return;
    m_answered = true;
    if (m_on_decline)
        m_on_decline();
}

}  // namespace kovra::game
