/*
 * Shows the profiles store as a list and turns the choices made there into session changes. A row
 * number doubles as the profile's index in the store, and logging in and removing both rely on
 * that. New names and removals go through boxes pushed on top, whose callbacks come back into this
 * screen and act on the session. The list is filled at construction and at each activation, so a
 * removal shows once its box has gone.
 */
#include "gui/menus/select_player_screen.h"

#include "gui/extras/push_screen_effect_factory.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/new_player_screen.h"
#include "gui/menus/painter.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/list_box.h"
#include "corvel/screens/push_screen_effect.h"
#include "corvel/screens/screen_control.h"
#include "framework/app/tulo_app_base.h"
#include "platform/text.h"

namespace kovra::game::gui {

namespace {

constexpr const char* select_player_root = "menu/select-player";

std::string select_player_path(const char* key)
{
    return std::string(select_player_root) + key;
}

// The request names no screen; the argument only leads to the screen system. That is why
// on_new_player() can close the name box with one request and the list with a second.
void request_pop_of(const corvel::BasicScreen& screen)
{
    if (corvel::ScreenSystem* system = screen.screen_system())
        system->request_pop_screen();
}

}  // namespace

SelectPlayerScreen::SelectPlayerScreen(ScreenSystem* system)
    : BasicModalScreen(system, select_player_root),
      m_ok(std::make_unique<corvel::ImageTextPushButton>(&control(), select_player_path("/ok"))),
      m_new_player(std::make_unique<corvel::ImageTextPushButton>(&control(), select_player_path("/new-player"))),
      m_remove_player(std::make_unique<corvel::ImageTextPushButton>(&control(), select_player_path("/remove-player"))),
      m_list(std::make_unique<corvel::ListBox>(control().widget(), select_player_path("/list-box"))),
      m_effect(create_push_screen_effect(this, select_player_root))
{
    m_ok->set_on_activate([this] { on_forward(); });
    m_new_player->set_on_activate([this] { ask_new_player(); });
    m_remove_player->set_on_activate([this] { ask_remove_player(); });
    m_list->set_double_click_callback([this](int row) { log_in(row); });
    // Needs m_list, and comes last so that the buttons and callbacks are already bound.
    fill();
}

SelectPlayerScreen::~SelectPlayerScreen() = default;

core::Session* SelectPlayerScreen::session() const
{
    const SessionControllerBase* controller = session_controller();
    return controller ? controller->session() : nullptr;
}

void SelectPlayerScreen::fill()
{
    m_list->clear();
    core::Session* s = session();
    if (!s)
        return;
    // Rows are added in store order with none left out. Sorting or filtering them here would make
    // log_in() and the removal act on the wrong profile.
    const core::Profiles& profiles = s->profiles();
    for (std::uint32_t i = 0; i < profiles.count(); ++i)
        m_list->add_row(platform::ansi_to_utf16(profiles.at(i)->name()));
    const std::uint32_t last = profiles.index_of(s->last_logged_profile_name());
    // An index at or past count() means the last player is not in the store. With three profiles,
    // index 1 selects the second row, while 3 or more falls back to the first.
    if (last < profiles.count())
        m_list->set_selection(static_cast<int>(last));
    else if (m_list->row_count() > 0)
        m_list->set_selection(0);
}

void SelectPlayerScreen::on_activated()
{
    BasicModalScreen::on_activated();
    fill();
}

void SelectPlayerScreen::on_calculate()
{
    BasicModalScreen::on_calculate();
    // A negative selection means that no row is chosen. It is read again at each calculate step,
    // so the buttons follow the list without a selection callback.
    const bool selected = m_list->selection() >= 0;
    m_ok->set_enabled(selected);
    m_remove_player->set_enabled(selected);
}

// With nothing selected this passes a negative index, which log_in() ignores.
void SelectPlayerScreen::on_forward() { log_in(m_list->selection()); }

void SelectPlayerScreen::log_in(int index)
{
    core::Session* s = session();
    if (!s || index < 0)
        return;
    const std::shared_ptr<core::Profile> profile = s->profiles().at(static_cast<std::uint32_t>(index));
    if (!profile)
        return;
    request_pop_of(*this);
    // The current player is logged out before the next is selected, even when both are the same
    // profile.
    s->logout();
    s->select_profile(profile);
}

void SelectPlayerScreen::ask_new_player()
{
    SessionControllerBase* controller = session_controller();
    if (!controller)
        return;
    auto box = std::make_shared<NewPlayerScreen>(screen_system(), true);
    box->set_callback([this](const std::string& name) { on_new_player(name); });
    controller->push_modal_screen(box);
}

void SelectPlayerScreen::on_new_player(const std::string& name)
{
    request_pop_of(*this);  // the name box, still on top
    core::Session* s = session();
    // An empty name closes only the name box; the list stays open for another choice.
    if (name.empty() || !s)
        return;
    s->profiles().add(std::make_shared<core::Profile>(name));
    // The profile has to be in the store before it can be found there by name and made current.
    s->select_profile(s->profiles().find(name));
    request_pop_of(*this);  // and the list under it
}

void SelectPlayerScreen::ask_remove_player()
{
    SessionControllerBase* controller = session_controller();
    core::Session* s = session();
    const int index = m_list->selection();
    if (!controller || !s || index < 0)
        return;
    const std::shared_ptr<core::Profile> profile = s->profiles().at(static_cast<std::uint32_t>(index));
    if (!profile)
        return;
    auto box = std::make_shared<ConfirmRemovePlayerScreen>(screen_system(), profile->name());
    // No index is kept in the callback: remove_selected_player() reads the selection again when
    // the answer comes.
    box->set_callback([this] { remove_selected_player(); });
    controller->push_modal_screen(box);
}

void SelectPlayerScreen::remove_selected_player()
{
    core::Session* s = session();
    const int index = m_list->selection();
    if (!s || index < 0)
        return;
    core::Profiles& profiles = s->profiles();
    // This shared pointer keeps the profile alive after the store drops it, since its name and
    // autosave are still needed below.
    const std::shared_ptr<core::Profile> profile = profiles.at(static_cast<std::uint32_t>(index));
    if (!profile)
        return;
    // The session must not go on with a player the store no longer has: he is logged off first
    // (game action `profile_changing`), and whoever opened the list asks for a player again.
    if (s->profile() == profile)
        s->logout();
    profiles.remove(static_cast<std::uint32_t>(index));
    (void)profiles.save();  // a failure is logged by the store, which saves again at the end
    // His files go with him (after the log-off, which saved his painting).
    s->remove_autosave_of(*profile);
    Painter::remove_picture(Tulo::GetUserDataFolder(), profile->name());
}

}  // namespace kovra::game::gui
