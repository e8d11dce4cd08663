/*
 * Queues the logo pictures the skin provides and hands over once they have been shown. The fader's
 * finish callback or the skip switch raises m_finished, and on_calculate() acts on it after the
 * fader's own step. The cursor is hidden in the constructor and given back in on_popped().
 */
#include "gui/menus/logo_screen.h"

#include "gui/app/cursor_manager.h"
#include "gui/session/game_screen_system.h"

#include "base/config/config_value.h"
#include "corvel/skins/skin.h"

namespace kovra::game::gui {

namespace {
const corvel::ConfigValueReadOnly<bool> skip_logo("debug/@skip_logo", false);
}  // namespace

LogoScreen::LogoScreen(ScreenSystem* system, std::function<void()> done)
    : LogoFaderScreen(system), m_game_system(system), m_done(std::move(done))
{
    // The step is read once: the tick does not change while the program runs.
    set_time_step(static_cast<float>(system ? system->tick_time() : 0) / 1000.0f);
    set_on_finished([this] { m_finished = true; });
    if (corvel::Skin* skin = corvel::Skin::instance()) {
        m_publisher = skin->get_image(kPublisherLogo);
        m_publisher2 = skin->get_image(kPublisher2Logo);
        m_developer = skin->get_image(kDeveloperLogo);
    }
    for (const auto* logo : {&m_publisher, &m_publisher2, &m_developer})
        if (*logo)
            add_image_logo(*logo);
    // Skipping does not call done from the constructor: the hand-over still waits for the first
    // calculation with this screen on top.
    if (skip_logo.value())
        m_finished = true;
    if (m_game_system) {
        m_game_system->cursor_manager().hide_cursor();
        m_cursor_hidden = true;
    }
}

LogoScreen::~LogoScreen() = default;

void LogoScreen::on_calculate()
{
    LogoFaderScreen::on_calculate();
    if (m_finished && !m_done_called && is_top()) {
        // Set before the call, so done cannot run a second time even if it leads back here.
        m_done_called = true;
        if (m_done)
            m_done();
    }
}

void LogoScreen::on_popped()
{
    LogoFaderScreen::on_popped();
    // The screens that follow draw their own cursors over a shown one.
    if (m_cursor_hidden && m_game_system) {
        // Runs only if this screen hid the cursor, which keeps hide and show calls paired.
        m_game_system->cursor_manager().show_cursor();
        m_cursor_hidden = false;
    }
}

std::shared_ptr<LogoScreen> create_logo_screen(ScreenSystem& system, std::function<void()> done)
{
    auto screen = std::make_shared<LogoScreen>(&system, std::move(done));
    system.request_push_screen(screen.get());
    return screen;
}

}  // namespace kovra::game::gui
