/*
 * Runs a level's desktop as a screen and turns its events (menu, pause, mission failed) into modal
 * screens over a paused game. start_level builds the screen, wires it and pushes it; the level is
 * prepared on the first on_calculate, and later calls advance it. A modal screen answers through a
 * callback with a button number, and the handler then resumes or stops the game and requests the
 * pops. Each requested pop removes one screen from the top, so the handlers depend on the order of
 * the stack.
 */
#include "gui/play/game_screen.h"

#include "gui/menus/level_loading_screen.h"

#include "base/exception.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "core/session/session.h"
#include "corvel/screens/screen_control.h"
#include "corvel/utils/app_host.h"
#include "corvel/skins/skin_sounds.h"
#include "gui/app/cursor_manager.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/desktop_level_editor.h"
#include "gui/play/play_screen_wiring.h"
#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/game.h"


namespace kovra::game::gui {

namespace {

// A missing system, controller or session all end in the same exception, because the screen keeps
// a reference and cannot do without one.
core::Session& game_screen_session(ScreenSystem* system)
{
    SessionControllerBase* controller = system && system->session_controller() ? system->session_controller().get() : nullptr;
    core::Session* session = controller ? controller->session() : nullptr;
    if (!session)
        throw Exception("the play screen needs a session");
    return *session;
}

}  // namespace

// The screen's state, built in the constructor's body: owner.session() reads m_session, which the
// initializer list has set by then.
struct GameScreen::Impl {
    Impl(GameScreen& owner, LevelFiles level)
        : owner(owner), session(owner.session()), desktop(&owner.control(), owner, std::move(level))
    {
    }

    // Queues a modal screen made by the maker; false (logged) without one.
    bool push_modal(const GameScreenModals::Maker& maker, const char* what, std::function<void(int)> answer)
    {
        SessionControllerBase* controller = owner.session_controller();
        // The false result matters to the callers: they have already paused the game and must
        // resume it when no screen will come to do so.
        if (!maker || !controller) {
            error_log << "GameScreen: no " << what << " screen to open" << std::endl;
            return false;
        }
        controller->push_modal_screen(maker(*owner.screen_system(), std::move(answer)));
        return true;
    }

    GameScreen& owner;
    core::Session& session;
    GameDesktop desktop;
    bool started = false;
    // The focus state seen on the last step, so that only a change is acted on and not each step
    // spent without focus.
    bool app_active = true;
    // Set from the moment the menu is queued until one of its buttons answers, which keeps a
    // second menu from being opened.
    bool break_menu_open = false;
    // Pops requested on exit in addition to the one that closes the menu: with 2, three screens go
    // in all.
    int exit_pop_count = 2;
    std::function<void()> on_mission_failed;
    // Kept for a wiring that comes later.
    std::function<void()> on_campaign;
    // A maker that is not set makes push_modal fail, which the show functions handle by resuming
    // the game.
    GameScreenModals modals;
    // Declared after the desktop: it goes first, while the desktop it hooks into still lives.
    std::unique_ptr<PlayScreenWiring> wiring;
};

GameScreen::GameScreen(ScreenSystem* system, LevelFiles level)
    : BasicScreen(system, "menu/game"), m_session(&game_screen_session(system))
{
    m_impl = std::make_unique<Impl>(*this, std::move(level));
    GameDesktop& desktop = m_impl->desktop;
    desktop.set_position({0, 0});
    desktop.set_dimensions(dimensions());
    desktop.set_on_menu([this] { show_break_screen(); });
    desktop.set_on_pause([this] { show_pause_screen(); });
    desktop.set_on_mission_failed([this] { show_mission_failed_screen(); });
    // Set before the first update step, since that is when the level gets prepared.
    desktop.hooks().show_loading = level_loading_hook(*system, desktop);
}

GameScreen::~GameScreen()
{
    // Sent while the desktop and the wiring still exist, so that listeners can still use them when
    // they hear it.
    logic::GameAction closing(logic::GameActionId::game_screen_closing);
    if (logic::GamePacketSender* sender = logic::game_packet_sender(m_impl->session.game_actions()))
        sender->send(closing);
    // Destroyed explicitly here, while the screen's base and its control, which the desktop was
    // built on, are still alive.
    m_impl.reset();
}

void GameScreen::set_modals(GameScreenModals modals) { m_impl->modals = std::move(modals); }
void GameScreen::set_on_level_complete(std::function<void()> callback) { m_impl->desktop.set_on_level_complete(std::move(callback)); }
void GameScreen::set_on_level_end(std::function<void()> callback) { m_impl->desktop.set_on_level_end(std::move(callback)); }
void GameScreen::set_on_mission_failed(std::function<void()> callback) { m_impl->on_mission_failed = std::move(callback); }
GameDesktop& GameScreen::desktop() { return m_impl->desktop; }
// The wiring and the campaign callback may be set in either order: whichever comes second passes
// the callback on. The kept copy also serves a wiring that replaces an earlier one.
void GameScreen::set_wiring(std::unique_ptr<PlayScreenWiring> wiring)
{
    m_impl->wiring = std::move(wiring);
    if (m_impl->wiring && m_impl->on_campaign)
        m_impl->wiring->set_on_campaign(m_impl->on_campaign);
}
PlayScreenWiring* GameScreen::wiring() const { return m_impl->wiring.get(); }

void GameScreen::set_on_campaign(std::function<void()> callback)
{
    m_impl->on_campaign = std::move(callback);
    if (m_impl->wiring)
        m_impl->wiring->set_on_campaign(m_impl->on_campaign);
}

const std::function<void()>& GameScreen::campaign_callback() const { return m_impl->on_campaign; }
void GameScreen::set_exit_pop_count(int count) { m_impl->exit_pop_count = count; }

void GameScreen::on_activated()
{
    BasicScreen::on_activated();
    m_impl->desktop.on_activated();
}

void GameScreen::on_deactivated()
{
    BasicScreen::on_deactivated();
    m_impl->desktop.on_deactivated();
}

void GameScreen::on_calculate()
{
    ProfileScope scope("GameScreen::on_calculate()");
    BasicScreen::on_calculate();
    Impl& impl = *m_impl;
    logic::Game& game = *impl.desktop.game();
    const std::string& level_playlist = game.marking().playlist();
    // The level's marking may name its own playlist; it is applied only when it is not empty and
    // differs from the current one, so the music is not set again on each step.
    if (impl.started && impl.desktop.is_enabled() && !level_playlist.empty() && level_playlist != playlist())
        set_playlist(level_playlist);
    // The first step only prepares the level; calculate starts with the second.
    if (!impl.started) {
        // The level is prepared on the first update step after the push, never in the constructor.
        impl.started = true;
        (void)impl.desktop.prepare_game();
    } else {
        const bool active = screen_system()->is_app_active();
        if (active != impl.app_active) {
            impl.app_active = active;
            // Losing focus opens the pause box only when this screen is on top, so none is stacked
            // over a menu that is already open. Regaining focus resumes nothing; the box's answer
            // does that.
            if (!active && screen_system()->top_screen() == this &&
                !desktop_config::check_level_complete_ability.value())
                show_pause_screen();
        }
        impl.desktop.calculate();
    }
    impl.desktop.mark_dirty();
}

void GameScreen::show_pause_screen()
{
    logic::Game& game = *m_impl->desktop.game();
    // An already paused game gets no box, so a pause held by something else is not ended by this
    // box's answer.
    if (game.is_paused())
        return;
    game.pause();
    // Any button resumes the game, and unlike the break menu's handler this one requests no pop.
    // It holds a reference to the game, which therefore has to outlive the box.
    if (!m_impl->push_modal(m_impl->modals.pause, "pause", [&game](int) { game.resume(); }))
        game.resume();
}

void GameScreen::show_break_screen()
{
    // Checks its own flag and not is_paused, so the menu can still be opened over a game that is
    // paused for another reason.
    if (m_impl->break_menu_open)
        return;
    logic::Game& game = *m_impl->desktop.game();
    game.pause();
    m_impl->break_menu_open =
        m_impl->push_modal(m_impl->modals.break_menu, "break menu", [this](int button) { on_break_screen_button(button); });
    if (!m_impl->break_menu_open)
        game.resume();
}

void GameScreen::on_break_screen_button(int button)
{
    Impl& impl = *m_impl;
    logic::Game& game = *impl.desktop.game();
    impl.break_menu_open = false;
    // Removes the menu itself, whichever button was pressed; the pops below come on top of this
    // one.
    request_pop(1);
    switch (button) {
    case 0:  // "/exit"
        // Saving has to come before stop_game, as it works only on a running level. A level
        // without a name, or editor mode 1, skips it.
        if (impl.desktop.level_files().has_name() && game.editor_mode() != 1)
            impl.desktop.save_level_if_running();
        impl.desktop.stop_game();
        request_pop(impl.exit_pop_count);
        break;
    case 1:  // "/continue"
        game.resume();
        break;
    case 2:  // "/options": the game stays paused until they close
        // The game is still paused from the break menu, and the answer both closes the options and
        // resumes it. If the options cannot open, it is resumed at once.
        if (!impl.push_modal(impl.modals.options, "options", [this, &game](int) {
                request_pop(1);
                game.resume();
            }))
            game.resume();
        break;
    default:
        break;
    }
}

void GameScreen::show_mission_failed_screen()
{
    Impl& impl = *m_impl;
    logic::Game& game = *impl.desktop.game();
    game.pause();
    // A failed push resumes the game but does not end the function: the campaign is told and the
    // sound is played either way.
    if (!impl.push_modal(impl.modals.mission_failed, "mission failed", [this](int button) { on_mission_failed_button(button); }))
        game.resume();
    // The campaign flow is told; without a reaction set that is logged, not fatal.
    if (impl.on_mission_failed)
        impl.on_mission_failed();
    else
        error_log << "GameScreen: no mission-failed callback is set" << std::endl;
    play_sound("data//sound//game//game_level_failed");
}

// The level is stopped for any button. The first pop takes the box away; button 0 requests a
// second one, which removes the next screen under it.
void GameScreen::on_mission_failed_button(int button)
{
    request_pop(1);
    m_impl->desktop.stop_game();
    if (button == 0)  // "/restart"
        request_pop(1);
}

core::Session& GameScreen::session() { return *m_session; }

std::uint32_t GameScreen::tick_time_ms() const { return static_cast<std::uint32_t>(screen_system()->tick_time()); }

bool GameScreen::desktop_on_top() const { return screen_system()->top_screen() == this; }

void GameScreen::request_pop(int count)
{
    // The system takes one request per screen, so count requests remove count screens.
    for (int i = 0; i < count; ++i)
        screen_system()->request_pop_screen();
}

CursorManager* GameScreen::cursor_manager() { return &screen_system()->cursor_manager(); }

void GameScreen::show_system_cursor(bool visible)
{
    if (visible)
        screen_system()->cursor_manager().show_cursor();
    else
        screen_system()->cursor_manager().hide_cursor();
}

void GameScreen::play_sound(const std::string& path) { (void)corvel::play_sound(corvel::sound_levels(app_host()), path, false); }

void GameScreen::stop_music()
{
    // There may be no application behind the system; then there is no music to stop.
    if (GameApplication* app = screen_system()->application())
        app->stop_music();
}

corvel::AppHost* GameScreen::app_host() const
{
    return corvel::BasicScreen::app_host();
}

bool GameScreen::developer_keys_on() const { return app_host() && app_host()->developer_keys_on(); }

std::unique_ptr<DesktopEditor> GameScreen::make_level_editor(GameDesktop& desktop)
{
    return make_desktop_level_editor(desktop);
}

Tulo::DDInterface* GameScreen::display() const
{
    GameApplication* app = screen_system() ? screen_system()->application() : nullptr;
    return app ? app->display() : nullptr;
}

std::shared_ptr<GameScreen> start_level(ScreenSystem& system, const std::string& level_id)
{
    SessionControllerBase* controller = system.session_controller().get();
    // Checked before the screen is built, so a missing session ends in a log line and a null
    // result and not in the constructor's exception.
    if (!controller || !controller->session() || !controller->session()->logged_in()) {
        error_log << "cannot start level \"" << level_id << "\": nobody is logged in" << std::endl;
        return nullptr;
    }
    auto screen = std::make_shared<GameScreen>(&system, LevelFiles(level_id, level_id));
    // Wired before the push, so the wiring is already there on the first update step, when the
    // level is prepared.
    wire_play_screen(*screen);
    controller->push_screen(screen);
    return screen;
}

}  // namespace kovra::game::gui
