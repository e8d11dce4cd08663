/*
 * Holds the game's pause box open until a key or click is reported, and slows the main loop
 * meanwhile. Input only raises a flag; the next calculate step turns it into a pop request and the
 * owner's callback. Low CPU mode goes on once the box has fully appeared and off when it is
 * deactivated.
 */
#include "gui/menus/game_pause_screen.h"

#include "gui/interface/dummy_any_key_screen_control.h"
#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_accessors.h"

#include "corvel/screens/screen_control.h"

namespace kovra::game::gui {

GamePauseScreen::GamePauseScreen(ScreenSystem* system)
    : ModalBox(system, "menu/game-pause"), m_any_key(std::make_unique<DummyAnyKeyScreenControl>(&control()))
{
    m_any_key->set_dimensions(dimensions());
    m_any_key->callback = [this] {
        if (is_top())
            m_close_requested = true;
    };
}

// The key control is only forward-declared in the header, so its deletion has to be compiled here.
GamePauseScreen::~GamePauseScreen() = default;

bool GamePauseScreen::is_top() const
{
    const corvel::ScreenSystem* system = corvel::BasicScreen::screen_system();
    return system && system->top_screen() == this;
}

void GamePauseScreen::on_activated()
{
    ModalBox::on_activated();
    // Without an appearing effect the box has appeared at once.
    if (!push_screen_effect())
        on_push_effect_finished();
}

void GamePauseScreen::on_deactivated()
{
    ModalBox::on_deactivated();
    // Switched off without asking whether it was ever on, as the box can go before its effect has
    // finished.
    if (GameApplication* app = game_app(screen_system()))
        app->set_low_cpu_mode(false);
}

void GamePauseScreen::on_calculate()
{
    ModalBox::on_calculate();
    // The flag stays set: the pop takes effect before the box would be calculated again.
    if (!m_close_requested)
        return;
    request_pop();
    if (m_callback)
        m_callback();
}

void GamePauseScreen::on_push_effect_finished()
{
    ModalBox::on_push_effect_finished();
    // Another screen may have come on top while the effect ran; the mode is then left off.
    if (!is_top())
        return;
    if (GameApplication* app = game_app(screen_system()))
        app->set_low_cpu_mode(true);
}

}  // namespace kovra::game::gui
