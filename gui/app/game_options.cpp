/*
 * Holds a working copy of the player's choices between a config store and the target that carries
 * them out. Construction fills the copy from the store and pushes the two volumes to the target.
 * The setters change only the copy, except that a new volume also goes to the target. Apply finds
 * a display change by comparing the copy with the store, corrects the copy from what the target
 * reports, and then writes it back, so the store serves as the record of the last applied mode.
 */
#include "gui/app/game_options.h"

#include "base/config/config_store.h"
#include "base/config/config_value.h"
#include "framework/app/tulo_app_base.h"

#include <string>

namespace kovra::game {
namespace {

constexpr const char* full_screen_key = "screen/@full_screen";
constexpr const char* acceleration_3d_key = "screen/@acceleration_3d";
constexpr const char* custom_cursors_key = "screen/@custom_cursors";
constexpr const char* sound_volume_key = "sound/@volume";
constexpr const char* music_volume_key = "music/@volume";

// load_volume takes only the key from these two objects. The number comes from a new read with its
// own fallback of 50, so a changed fallback has to be changed there too.
const corvel::ConfigValueReadOnly<int> sound_volume_default("sound/@volume_default", 50);
const corvel::ConfigValueReadOnly<int> music_volume_default("music/@volume_default", 50);

bool load_bool(corvel::ConfigStore& store, const char* key, bool written_when_missing)
{
    // The read below falls back to false, so the default has to be written first. A missing 3-D
    // key is stored as true and then read as true; without the write it would load as off.
    if (!store.exists(key))
        store.set(key, written_when_missing);
    return store.get(key, false);
}

int load_volume(corvel::ConfigStore& store, const char* key, const corvel::ConfigValueReadOnly<int>& default_value)
{
    // A missing user value is looked up under the default's key in the application store, and 50
    // is used when that is missing too. A value already present wins over both.
    if (!store.exists(key)) {
        // Read afresh so that the default holds before the application store is loaded.
        const int value = corvel::ConfigValueReadOnly<int>::read(corvel::application_config(), default_value.key(), 50);
        store.set(key, std::to_string(value));
    }
    return store.get(key, 0);
}

double fraction(int percent)
{
    // The divisor is a double because 75 / 100 in integers would be 0 instead of 0.75. Nothing is
    // clamped, so callers must pass 0 to 100 to stay in the range the target expects.
    return percent / 100.0;
}

}  // namespace

void AppGameOptionsTarget::switch_display_mode(bool windowed, bool acceleration_3d)
{
    m_app.SwitchScreen(windowed, acceleration_3d, false);
}

std::optional<DisplayMode> AppGameOptionsTarget::display_mode() const
{
    return DisplayMode{m_app.Window().Windowed(), m_app.IsDisplay3D()};
}

void AppGameOptionsTarget::set_custom_cursors(bool on)
{
    m_app.SetCustomCursorsEnabled(on);
}

void AppGameOptionsTarget::set_sound_volume(double volume)
{
    m_app.SoundLevels().SetSfxLevel(volume);
}

void AppGameOptionsTarget::set_music_volume(double volume)
{
    m_app.SoundLevels().SetMusicLevel(volume);
}

// The target and the store are references and have to be given when the struct is built; the five
// values start as placeholders until the constructor body loads them.
struct GameOptions::Impl {
    GameOptionsTarget& target;
    corvel::ConfigStore& store;
    bool full_screen = false;
    bool acceleration_3d = false;
    bool custom_cursors = false;
    int sound_volume = 0;
    int music_volume = 0;
};

GameOptions::GameOptions(GameOptionsTarget& target) : GameOptions(target, corvel::user_config()) {}

GameOptions::GameOptions(GameOptionsTarget& target, corvel::ConfigStore& user_store)
    : m_impl(std::make_unique<Impl>(Impl{target, user_store}))
{
    Impl& m = *m_impl;
    m.full_screen = load_bool(m.store, full_screen_key, false);
    m.acceleration_3d = load_bool(m.store, acceleration_3d_key, true);
    m.custom_cursors = load_bool(m.store, custom_cursors_key, true);
    m.sound_volume = load_volume(m.store, sound_volume_key, sound_volume_default);
    m.music_volume = load_volume(m.store, music_volume_key, music_volume_default);
    // Only the volumes take effect during construction. The stored display and cursor choices do
    // not reach the target before apply.
    m.target.set_sound_volume(fraction(m.sound_volume));
    m.target.set_music_volume(fraction(m.music_volume));
}

GameOptions::~GameOptions() = default;

bool GameOptions::full_screen() const { return m_impl->full_screen; }
bool GameOptions::acceleration_3d() const { return m_impl->acceleration_3d; }
bool GameOptions::custom_cursors() const { return m_impl->custom_cursors; }
int GameOptions::sound_volume() const { return m_impl->sound_volume; }
int GameOptions::music_volume() const { return m_impl->music_volume; }

void GameOptions::set_full_screen(bool on) { m_impl->full_screen = on; }
void GameOptions::set_acceleration_3d(bool on) { m_impl->acceleration_3d = on; }
void GameOptions::set_custom_cursors(bool on) { m_impl->custom_cursors = on; }

void GameOptions::set_sound_volume(int percent)
{
    m_impl->sound_volume = percent;
    m_impl->target.set_sound_volume(fraction(percent));
}

void GameOptions::set_music_volume(int percent)
{
    m_impl->music_volume = percent;
    m_impl->target.set_music_volume(fraction(percent));
}

void GameOptions::apply()
{
    Impl& m = *m_impl;
    // These reads must come before the writes at the end, or the stored and chosen values would be
    // equal and no switch would happen.
    const bool stored_full_screen = m.store.get(full_screen_key, false);
    const bool stored_acceleration_3d = m.store.get(acceleration_3d_key, false);
    if (stored_full_screen != m.full_screen || stored_acceleration_3d != m.acceleration_3d) {
        // The target speaks of windowed and the options of full screen, hence the negation here
        // and again on the way back. Full screen on with 3-D is passed as (false, true).
        m.target.switch_display_mode(!m.full_screen, m.acceleration_3d);
        // Only what this change asked for is taken back: a 3-D choice the display never had
        // (no 3-D device here) stays the player's wish for the next start.
        if (const std::optional<DisplayMode> in_force = m.target.display_mode()) {
            // If full screen was turned on but the display reports windowed, the value falls back
            // to false and that is what gets stored. A target that reports nothing leaves the
            // chosen values as they are.
            if (stored_full_screen != m.full_screen)
                m.full_screen = !in_force->windowed;
            if (stored_acceleration_3d != m.acceleration_3d)
                m.acceleration_3d = in_force->acceleration_3d;
        }
    }
    m.target.set_custom_cursors(m.custom_cursors);
    // Stored after the correction above, so that a refused mode is not written. The next apply
    // compares against these values.
    m.store.set(full_screen_key, m.full_screen);
    m.store.set(acceleration_3d_key, m.acceleration_3d);
    m.store.set(custom_cursors_key, m.custom_cursors);
    m.store.set(sound_volume_key, m.sound_volume);
    m.store.set(music_volume_key, m.music_volume);
}

}  // namespace kovra::game
