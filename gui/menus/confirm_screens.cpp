/*
 * Boxes that ask for a yes or no, request their own pop and pass the answer on. The shared base
 * requests the pop and then calls the owner; the restart box adds its own routine after that. The
 * take-object box has no callback and sends its answer to the session as a game action before it
 * pops. Looks and positions come from the skin, and the code here carries on when there is none.
 */
#include "gui/menus/confirm_screens.h"

#include "gui/session/session_accessors.h"

#include "core/session/session.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/actions/session_game_actions.h"
#include "platform/text.h"

namespace kovra::game::gui {

namespace {

// The text at root + "/@text" even when the skin names no dialog type for the box.
void show_skin_text(ModalScreenWithText& box, const std::string& root)
{
    if (corvel::Skin* skin = corvel::Skin::instance())
        box.set_text(skin->text(root + "/@text"));
}

}  // namespace

ConfirmScreen::ConfirmScreen(ScreenSystem* system, const std::string& root, bool with_cancel)
    : ModalBox(system, root)
{
    add_button("/ok", [this] { on_forward(); });
    if (with_cancel)
        add_button("/cancel", [this] { on_back(); });
}

void ConfirmScreen::on_forward()
{
    request_pop();
    if (m_callback)
        m_callback();
}

void ConfirmScreen::on_back() { request_pop(); }

ConfirmRemovePlayerScreen::ConfirmRemovePlayerScreen(ScreenSystem* system, const std::string& player_name)
    : ConfirmScreen(system, "menu/confirm-remove-player")
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (skin) {
        // The font goes in before the text is measured below, since the measured size depends on
        // it.
        m_name.set_font(skin->font_at(root() + "/name/font"));
        m_name.set_color(skin->color(root() + "/name"));
    }
    m_name.set_text(platform::ansi_to_utf16(player_name));
    m_name.set_dimensions(m_name.text_size());
    const int y = skin ? skin->position(root() + "/name").y() : 0;
    // Centres the name by its own width: in a box 300 wide, a name 100 wide starts at (300 - 100)
    // / 2 = 100. A name wider than the box gets a negative x and sticks out on both sides.
    m_name.set_position({(dimensions().width() - m_name.text_size().width()) / 2, y});
}

void ConfirmRemovePlayerScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    ConfirmScreen::on_screen_control_draw(g);
    m_name.draw_if_visible(g);
}

ConfirmLevelRestartScreen::ConfirmLevelRestartScreen(ScreenSystem* system, std::function<void()> restart_level)
    : ConfirmScreen(system, "menu/ConfirmLevelRestartScreen"), m_restart_level(std::move(restart_level))
{
    show_skin_text(*this, root());
}

void ConfirmLevelRestartScreen::on_forward()
{
    // The base requests the pop and runs the owner's callback, so a box that the owner closes
    // there is also requested to pop before the level restarts.
    ConfirmScreen::on_forward();
    if (m_restart_level)
        m_restart_level();
}

ConfirmTakeObjScreen::ConfirmTakeObjScreen(ScreenSystem* system) : ModalBox(system, "menu/ConfirmTakeObjScreen")
{
    add_button("/ok", [this] { on_forward(); });
    add_button("/cancel", [this] { on_back(); });
    show_skin_text(*this, root());
}

void ConfirmTakeObjScreen::answer(bool take)
{
    // With no session or no packet sender the answer is not sent, but the box still closes.
    if (core::Session* s = session(screen_system()))
        if (logic::GamePacketSender* sender = logic::game_packet_sender(s->game_actions())) {
            auto action = logic::GameAction::with<logic::GameActionId::take_obj_confirmed>(
                std::make_shared<logic::GameActionData_Bool>(take));
            sender->send(action);
        }
    request_pop();
}

}  // namespace kovra::game::gui
