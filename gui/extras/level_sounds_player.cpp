/*
 * Plays a level's background sounds from an XML list. init reads the entries and starts playing,
 * and update then has to be called regularly: it starts or stops the whole set as the level
 * becomes active or inactive, and replays each non-looped sound when its next_start is reached.
 */
#include "gui/extras/level_sounds_player.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/game_lib_strings.h"
#include "corvel/skins/skin_sounds.h"
#include "platform/random.h"

#include <exception>
#include <utility>

namespace kovra::game::gui {

namespace {

// A "looped" text other than "true" or "false" is reported and read as false, so one typo in a
// sound list does not end the level.
bool read_looped(const corvel::XmlAttributesReader& xml, const std::string& key)
{
    try {
        return xml.get_bool(key, false);
    } catch (const std::exception& e) {
        report_exception(KOVRA_HERE, e);
        return false;
    }
}

}  // namespace

LevelSoundsPlayer::LevelSoundsPlayer(PlayTime play_time, Tulo::AppSoundLevels* levels)
    : m_play_time(std::move(play_time)), m_levels(levels)
{
}

LevelSoundsPlayer::~LevelSoundsPlayer() { stop(); }

void LevelSoundsPlayer::init(const std::string& list_path)
{
    corvel::XmlAttributesReader xml;
    if (!xml.load(list_path))
        return;
    // Entries are numbered from 0 without gaps, and the first one lacking any of the three
    // attributes ends the list: with sound0, sound1 and sound3, only two are read.
    for (int i = 0;; ++i) {
        const std::string entry = "sounds/sound" + std::to_string(i);
        const std::string fname_key = entry + "/@fname";
        const std::string looped_key = entry + "/@looped";
        const std::string interval_key = entry + "/@time_interval";
        if (!xml.exists(fname_key) || !xml.exists(looped_key) || !xml.exists(interval_key))
            break;
        AmbientSound sound;
        sound.file_name = xml.value(fname_key);
        sound.looped = read_looped(xml, looped_key);
        const auto interval = lib::str_to_vector2f(xml.value(interval_key));
        sound.interval_min = interval.x();
        sound.interval_max = interval.y();
        m_sounds.push_back(std::move(sound));
    }
    start();
}

void LevelSoundsPlayer::update(bool active)
{
    // start() returns at once when already playing, so calling it on every active frame does not
    // restart the looped sounds.
    if (active)
        start();
    else if (m_state != State::stopped) {
        // Changing the state here makes stop() run once per pause, not on every inactive frame.
        m_state = State::stopped;
        stop();
    }
    if (m_state != State::playing)
        return;
    const float now = m_play_time();
    for (AmbientSound& sound : m_sounds)
        if (!sound.looped && sound.next_start <= now)
            play(sound);
}

void LevelSoundsPlayer::start()
{
    if (m_state == State::playing)
        return;
    m_state = State::playing;
    for (AmbientSound& sound : m_sounds) {
        if (sound.looped)
            play(sound);
        else {
            // A non-looped sound stays silent on start and on resume; it gets a fresh random pause
            // first.
            sound.sound = corvel::no_sound_handle();
            schedule(sound);
        }
    }
}

void LevelSoundsPlayer::stop()
{
    // A handle may belong to a sound that has already ended, so only those still playing are
    // stopped.
    for (const AmbientSound& sound : m_sounds)
        if (sound.sound != corvel::no_sound_handle() && corvel::is_sound_playing(m_levels, sound.sound))
            corvel::stop_sound(m_levels, sound.sound);
}

void LevelSoundsPlayer::play(AmbientSound& sound)
{
    sound.sound = corvel::play_sound(m_levels, sound_folder + sound.file_name, sound.looped);
    if (!sound.looped)
        schedule(sound);
}

void LevelSoundsPlayer::schedule(AmbientSound& sound)
{
    const float r = static_cast<float>(platform::rand() / 32767.0);
    // The pause runs from the start of the sound, not from its end. With an interval of 5 to 15
    // and r at 0.5, the next start is 10 s of play time from now.
    sound.next_start = m_play_time() + sound.interval_min + (sound.interval_max - sound.interval_min) * r;
}

}  // namespace kovra::game::gui
