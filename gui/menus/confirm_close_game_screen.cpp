/*
 * Turns either answer to the closing question into a pop request followed by the matching
 * callback, which may be unset.
 */
#include "gui/menus/confirm_close_game_screen.h"

#include "base/log/log.h"

namespace kovra::game::gui {

ConfirmCloseGameScreen::ConfirmCloseGameScreen(ScreenSystem* system) : ModalBox(system, "menu/confirm-close-game")
{
    add_button("/ok", [this] { on_forward(); });
    add_button("/cancel", [this] { on_back(); });
}

void ConfirmCloseGameScreen::on_forward()
{
    info_log << "ConfirmCloseGameScreen::on_forward()" << std::endl;
    // Requested before the callback, so the box is already on its way out when the owner acts.
    request_pop();
    if (m_notify) {
        info_log << "ConfirmCloseGameScreen::on_forward() -> m_notify()" << std::endl;
        m_notify();
    }
}

void ConfirmCloseGameScreen::on_back()
{
    request_pop();
    if (m_cancel)
        m_cancel();
}

}  // namespace kovra::game::gui
