/*
 * Passes each question or command on to the wrapped application and keeps no copy of an answer, so
 * a caller gets the state at the moment of the call.
 */
#include "corvel/utils/app_host.h"

#include "framework/app/tulo_app_base.h"

namespace kovra::corvel {

math::Dimensions2i AppHost::window_size() const { return {m_app.Window().Width(), m_app.Window().Height()}; }

std::uint32_t AppHost::now() const { return m_app.Now(); }

bool AppHost::is_display_3d() const { return m_app.IsDisplay3D(); }

void AppHost::switch_screen(bool windowed, bool acceleration_3d)
{
    // Callers of the host choose only the window mode and the acceleration; the third argument is
    // fixed at false.
    m_app.SwitchScreen(windowed, acceleration_3d, false);
}

bool AppHost::developer_keys_on() const { return m_app.RunState().DebugKeysOn(); }

int AppHost::cursor_kind() const { return m_app.GetCursorKind(); }

void AppHost::set_cursor_kind(int kind) { m_app.SetCursorKind(kind); }

void AppHost::set_custom_cursors(bool on) { m_app.SetCustomCursorsEnabled(on); }

Tulo::WidgetManager* AppHost::widgets() const { return m_app.GetWidgetManager(); }

Tulo::DDInterface* AppHost::display() const { return m_app.DisplayModes().Display(); }

Tulo::AppSoundLevels& AppHost::sound_levels() const { return m_app.SoundLevels(); }

}  // namespace kovra::corvel
