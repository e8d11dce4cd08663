/*
 * Gives a game screen its music and ties it to the game's own screen system. The constructor reads
 * the playlist settings from the second skin instance, and on_activated hands them to the
 * application. Leaving goes through the screen stack: on_back queues a pop, and on_popped sets the
 * mark that is_popped reports.
 */
#include "gui/session/game_basic_screen.h"

#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_accessors.h"
#include "gui/session/session_controller.h"

#include "corvel/skins/skin.h"

namespace kovra::game::gui {

BasicScreen::BasicScreen(ScreenSystem* system, const std::string& skin_path)
    : corvel::BasicScreen(system, skin_path)
{
    if (corvel::Skin* common = corvel::Skin::second_instance()) {
        (void)common->try_string_value(skin_path, "playlist", m_playlist);
        if (common->attribute_exist(skin_path, "playlist_random"))
            m_playlist_random = common->bool_value(skin_path, "playlist_random");
    }
}

BasicScreen::~BasicScreen() = default;

void BasicScreen::on_activated()
{
    corvel::BasicScreen::on_activated();
    if (m_playlist.empty())
        return;
    if (GameApplication* app = game_app(screen_system()))
        app->play_playlist(m_playlist, m_playlist_random);
}

void BasicScreen::on_popped()
{
    corvel::BasicScreen::on_popped();
    m_popped = true;
}

void BasicScreen::on_back()
{
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->request_pop_screen();
}

void BasicScreen::set_playlist(const std::string& playlist)
{
    // The early return keeps a repeated name from reaching the application a second time.
    if (playlist == m_playlist)
        return;
    m_playlist = playlist;
    if (GameApplication* app = game_app(screen_system()))
        app->play_playlist(m_playlist, m_playlist_random);
}

ScreenSystem* BasicScreen::screen_system() const
{
    // Narrows the shell's pointer to the game's type. The result is null when there is no system
    // or it is of another class, which session_controller() tests for.
    return dynamic_cast<ScreenSystem*>(corvel::BasicScreen::screen_system());
}

SessionControllerBase* BasicScreen::session_controller() const
{
    ScreenSystem* system = screen_system();
    return system ? system->session_controller().get() : nullptr;
}

}  // namespace kovra::game::gui
