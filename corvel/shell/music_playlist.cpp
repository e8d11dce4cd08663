/*
 * Plays a list of track paths through the application's music interface, with one current track at
 * a time. load fills the list, play starts a track, and update, called repeatedly, moves on once
 * that track is no longer playing. A replaced track passes from current_id to the fading list,
 * keeps its number while it fades, and is unloaded by update once silent. The music_* functions do
 * nothing without an application or music interface.
 */
#include "corvel/shell/music_playlist.h"

#include "corvel/skins/pak_text_file.h"
#include "corvel/utils/app_host.h"

#include "framework/app/app_sound_levels.h"
#include "framework/sound/music_interface.h"
#include "framework/sound/sound_manager.h"
#include "framework/util/mersenne_random.h"

#include "base/log/log.h"

#include <list>
#include <vector>

namespace kovra::corvel {

namespace {

// All bits set, the unsigned form of -1. It stands both for "no track number" and for "no position
// in the list".
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Shared by every playlist and by direct callers of music_load. A load that fails still uses up
// its number.
std::uint32_t g_next_music_number = 0;

Tulo::MusicInterface* music(const AppHost* app)
{
    return app ? app->sound_levels().GetMusicInterface() : nullptr;
}

// Stricter than music(): an output device is needed too, so that next_track leaves the list where
// it is when nothing could be heard.
bool sound_ready(const AppHost* app)
{
    return app && app->sound_levels().GetSoundManager() && app->sound_levels().GetSoundManager()->HasOutputDevice();
}

// music_load, telling whether the track loaded (a failed track is simply never playing).
std::uint32_t load_music_track(const AppHost* app, const std::string& path, bool& loaded)
{
    loaded = false;
    Tulo::MusicInterface* interface = music(app);
    if (!interface)
        return kNone;
    const std::uint32_t number = g_next_music_number++;
    loaded = interface->LoadTrack(static_cast<int>(number), path);
    return number;
}

}  // namespace

std::uint32_t music_load(const AppHost* app, const std::string& path)
{
    bool loaded = false;
    return load_music_track(app, path, loaded);
}

void music_unload(const AppHost* app, std::uint32_t number)
{
    if (Tulo::MusicInterface* interface = music(app))
        interface->UnloadTrack(static_cast<int>(number));
}

bool music_is_playing(const AppHost* app, std::uint32_t number)
{
    Tulo::MusicInterface* interface = music(app);
    return interface && interface->IsTrackPlaying(static_cast<int>(number));
}

void music_fade_in(const AppHost* app, std::uint32_t number, int start_offset, double speed, bool loop)
{
    if (Tulo::MusicInterface* interface = music(app))
        interface->FadeInTrack(static_cast<int>(number), start_offset, speed, !loop);
}

void music_fade_out(const AppHost* app, std::uint32_t number, bool stop_when_silent, double speed)
{
    if (Tulo::MusicInterface* interface = music(app))
        interface->FadeOutTrack(static_cast<int>(number), stop_when_silent, speed);
}

struct MusicPlaylist::State {
    const AppHost* app = nullptr;
    bool playing = false;
    std::uint32_t order = in_file_order;
    std::vector<std::string> tracks;
    // current_id is the music interface's number and changes with each load; current_index is the
    // place in tracks. After a stop both are kNone.
    std::uint32_t current_id = kNone;
    std::uint32_t current_index = kNone;
    // Numbers of replaced tracks that are still loaded. A number is in current_id or in here, not
    // in both.
    std::list<std::uint32_t> fading;
    double fade_in_speed = 0.002;
    double fade_out_speed = 0.002;
    std::string file_name;
    // Tracks in a row that did not load; once a whole round failed the list stays silent
    // until another one is loaded.
    std::size_t failures_in_a_row = 0;
    bool given_up = false;
};

MusicPlaylist::MusicPlaylist(const AppHost* app) : m(std::make_unique<State>()) { m->app = app; }
// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
MusicPlaylist::~MusicPlaylist() = default;

// Clears the failure count, so a list that had given up can play again. current_index is left
// alone: it is stop that sets it back, and without that call file order would go on from the old
// list's position.
bool MusicPlaylist::load(const std::string& path)
{
    PakFile* file = pak_fopen(path.c_str(), "r");
    if (!file)
        return false;
    m->file_name = path;
    m->tracks.clear();
    m->failures_in_a_row = 0;
    m->given_up = false;
    char buffer[1024];
    while (pak_fgets(buffer, sizeof buffer, file)) {
        std::string line(buffer);
        if (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // A line read in binary keeps the carriage return of its "\r\n": that goes too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An empty line is kept as a track with an empty path, so it counts in track_count.
        m->tracks.push_back(line);
    }
    pak_fclose(file);
    return true;
}

// Calling this while a track plays skips to the next one, since next_track fades out whatever is
// current.
void MusicPlaylist::play()
{
    m->playing = true;
    next_track();
}

void MusicPlaylist::stop()
{
    m->playing = false;
    fade_out_current();
    m->current_index = kNone;
}

void MusicPlaylist::update()
{
    // Faded tracks are unloaded once silent, also while stopped, so that none stays loaded.
    for (auto it = m->fading.begin(); it != m->fading.end();)
        it = music_is_playing(m->app, *it) ? std::next(it) : (music_unload(m->app, *it), m->fading.erase(it));
    if (!m->playing || m->current_id == kNone || m->given_up)
        return;
    // A track that failed to load has a number but is not playing, so this also skips it, at one
    // attempt per update.
    if (!music_is_playing(m->app, m->current_id))
        next_track();
}

void MusicPlaylist::next_track()
{
    if (!sound_ready(m->app))
        return;
    // Done before the empty check, so that asking for a track from an empty list still fades out
    // the old one.
    fade_out_current();
    if (m->tracks.empty() || m->given_up)
        return;
    const auto count = static_cast<std::uint32_t>(m->tracks.size());
    // In file order three tracks give 0, 1, 2, 0. An index left from a longer list, say 7 of now
    // 3, also goes back to 0.
    if (m->order == random_order)
        m->current_index = Tulo::GlobalRandom().Next() % count;  // seeded with the run, so demos repeat it
    else
        m->current_index = m->current_index != kNone && m->current_index < count - 1 ? m->current_index + 1 : 0;
    bool loaded = false;
    m->current_id = load_music_track(m->app, m->tracks[m->current_index], loaded);
    if (m->current_id != kNone)
        music_fade_in(m->app, m->current_id, 0, m->fade_in_speed, true);
    m->failures_in_a_row = loaded ? 0 : m->failures_in_a_row + 1;
    // With two tracks that both fail, the count is 1 after the first and 2 after the second, which
    // gives up. Having no music interface (kNone) is not held against the list.
    if (m->current_id != kNone && m->failures_in_a_row >= count && !m->given_up) {
        m->given_up = true;
        warning_log << "music list \"" << m->file_name << "\": none of its " << count
                    << " tracks can be played; no music until another list is asked for" << std::endl;
    }
}

void MusicPlaylist::fade_out_current()
{
    if (m->current_id == kNone)
        return;
    // Stopping at silence is what lets music_is_playing turn false, which update waits for before
    // it unloads the track.
    music_fade_out(m->app, m->current_id, true, m->fade_out_speed);
    m->fading.push_back(m->current_id);
    m->current_id = kNone;
}

// Takes effect at the next track. A value other than random_order plays in file order.
void MusicPlaylist::set_order(std::uint32_t order) { m->order = order; }
std::uint32_t MusicPlaylist::order() const { return m->order; }
void MusicPlaylist::set_fade_in_speed(double speed) { m->fade_in_speed = speed; }
void MusicPlaylist::set_fade_out_speed(double speed) { m->fade_out_speed = speed; }
const std::string& MusicPlaylist::file_name() const { return m->file_name; }
// Tells that play was called and stop was not called since; it stays true when no track can be
// heard.
bool MusicPlaylist::is_playing() const { return m->playing; }
std::size_t MusicPlaylist::track_count() const { return m->tracks.size(); }
// Throws std::out_of_range for an index past the end.
const std::string& MusicPlaylist::track(std::size_t index) const { return m->tracks.at(index); }
std::uint32_t MusicPlaylist::current_id() const { return m->current_id; }
std::size_t MusicPlaylist::fading_count() const { return m->fading.size(); }

}  // namespace kovra::corvel
