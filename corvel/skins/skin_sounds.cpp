/*
 * Plays sounds by path and gives callers integer handles in place of instance pointers. One
 * process-wide table maps handles to instances, and it is checked against the current manager
 * before each lookup, so a pointer from a destroyed manager is not followed. Starting a sound
 * first releases the finished ones, then loads, creates and starts the new one; the variant form
 * only picks a file name and goes on through play_sound. The other handle calls do nothing, or
 * answer false or 0, for a handle the table does not hold. Effect and music volumes bypass the
 * table. It has no lock, so use it from one thread at a time.
 */
#include "corvel/skins/skin_sounds.h"

#include "corvel/utils/app_host.h"

#include "framework/app/app_sound_levels.h"
#include "framework/sound/sound_manager.h"
#include "framework/util/mersenne_random.h"

#include "base/files/pak_interface.h"
#include "base/log/log.h"
#include "base/process_paths.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace kovra::corvel {

namespace {

struct Handles {
    std::map<int, Tulo::SoundInstance*> playing;
    std::uint64_t manager_serial = 0;  // the manager the playing instances belong to
    // Not reset when the manager changes, so a handle kept from the old manager does not name a
    // new sound.
    int next = 1;
    // Extensionless names already logged. This set outlives a change of manager, so a name is
    // still reported only once.
    std::set<std::string> reported_missing;
};

Handles& handles()
{
    static Handles values;
    return values;
}

// The handles of the application's current sound manager. A manager destroyed (or replaced)
// took its instances with it: their handles are forgotten without touching them.
Handles& current_handles(SoundLevels* levels)
{
    Handles& h = handles();
    const Tulo::SoundManager* manager = sound_manager(levels);
    // The serial is compared and not the address, since a new manager may be allocated where the
    // old one was. No manager counts as serial 0, the value the table starts with.
    const std::uint64_t serial = manager ? manager->Serial() : 0;
    if (h.manager_serial != serial) {
        h.playing.clear();
        h.manager_serial = serial;
    }
    return h;
}

Tulo::SoundInstance* instance_of(SoundLevels* levels, int handle)
{
    const auto& playing = current_handles(levels).playing;
    const auto found = playing.find(handle);
    return found == playing.end() ? nullptr : found->second;
}

// Runs only when a new sound is about to start. Until then a finished sound keeps its entry, and
// its volume can still be read through its handle.
void purge_finished(SoundLevels* levels)
{
    auto& playing = current_handles(levels).playing;
    for (auto it = playing.begin(); it != playing.end();) {
        if (!it->second->IsSounding()) {
            it->second->Discard();
            it = playing.erase(it);
        } else {
            ++it;
        }
    }
}

// Rounded, so that a volume written in percent reads back the same (0.29 is 28.999... in binary).
int to_percent(double fraction) { return static_cast<int>(std::lround(fraction * 100.0)); }

}  // namespace

Tulo::SoundManager* sound_manager(SoundLevels* levels) { return levels ? levels->GetSoundManager() : nullptr; }

SoundLevels* sound_levels(const AppHost* host) { return host ? &host->sound_levels() : nullptr; }

std::string to_backslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Only the name after the last separator is searched for a dot, so a dot in a folder survives:
// "a.b\c" stays as it is, while "a\b.ogg" gives "a\b".
std::string strip_extension(const std::string& path)
{
    const std::ptrdiff_t separator = find_last_of(path, "/\\");
    const std::string folder = separator < 0 ? std::string() : path.substr(0, static_cast<std::size_t>(separator));
    std::string name = separator < 0 ? path : path.substr(static_cast<std::size_t>(separator) + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return folder.empty() ? name : folder + "\\" + name;
}

int play_sound(SoundLevels* levels, const std::string& path, bool loop)
{
    Tulo::SoundManager* manager = sound_manager(levels);
    if (!manager)
        return no_sound_handle();
    // Done before an instance is asked for, so that the finished ones are given back to the
    // manager first.
    purge_finished(levels);
    const std::string name = strip_extension(to_backslashes(path));
    const int id = manager->LoadSoundFile(name);
    if (id < 0) {
        // Reported once; no placeholder file is written where the data lives.
        if (handles().reported_missing.insert(name).second)
            error_log << "The sound \"" << name << "\" cannot be loaded; it is not played" << std::endl;
        return no_sound_handle();
    }
    Tulo::SoundInstance* instance = manager->CreateInstance(id);
    if (!instance)
        return no_sound_handle();
    Handles& h = current_handles(levels);
    const int handle = h.next == 0 ? 1 : h.next;
    h.next = handle + 1 == 0 ? 1 : handle + 1;
    instance->Start(loop, false);
    h.playing[handle] = instance;
    return handle;
}

int play_sound_variant(SoundLevels* levels, const std::string& path, bool loop)
{
    const std::ptrdiff_t separator = find_last_of(path, "/\\");
    const std::ptrdiff_t dot = find_last_of(path, ".");
    // A dot counts only after the last separator. "gui/click.ogg" has them at 9 and 3 and splits
    // into "gui/click" and ".ogg"; "a.b/click" has its dot at 1, before the separator, and so has
    // no extension.
    const bool has_extension = dot > separator;
    const std::string base = has_extension ? path.substr(0, static_cast<std::size_t>(dot)) : path;
    const std::string extension = has_extension ? path.substr(static_cast<std::size_t>(dot)) : std::string();
    std::vector<std::string> candidates;
    // Counting stops at the first missing number: with _0, _1 and _3 present only _0 and _1 can be
    // chosen. Without an extension, a number exists if any of the four formats does.
    for (int n = 0;; ++n) {
        const std::string candidate = base + "_" + std::to_string(n);
        bool exists = false;
        if (has_extension)
            exists = pak_interface().file_exists((candidate + extension).c_str());
        else
            for (const char* e : {".wav", ".ogg", ".mp3", ".au"})
                exists = exists || pak_interface().file_exists((candidate + e).c_str());
        if (!exists)
            break;
        candidates.push_back(candidate + extension);
    }
    if (candidates.empty())
        return play_sound(levels, path, loop);
    // Each candidate as likely as the others.
    const auto index = static_cast<std::size_t>(Tulo::GlobalRandom().Next() % candidates.size());
    return play_sound(levels, candidates[index], loop);
}

// The entry is erased along with the discarded instance, because a later call with this handle
// would otherwise reach a pointer already given up. Stopping twice is harmless: the second call
// finds no entry.
void stop_sound(SoundLevels* levels, int handle)
{
    Tulo::SoundInstance* instance = instance_of(levels, handle);
    if (!instance)
        return;
    instance->Halt();
    instance->Discard();
    current_handles(levels).playing.erase(handle);
}

bool is_sound_playing(SoundLevels* levels, int handle)
{
    Tulo::SoundInstance* instance = instance_of(levels, handle);
    return instance && instance->IsSounding();
}

void set_sound_volume(SoundLevels* levels, int handle, int percent)
{
    // Dividing by 100.0 makes a double and so selects the other overload, 50 becoming 0.5; an
    // integer division would call this same function without end.
    set_sound_volume(levels, handle, percent / 100.0);
}

void set_sound_volume(SoundLevels* levels, int handle, double fraction)
{
    if (Tulo::SoundInstance* instance = instance_of(levels, handle))
        instance->SetInstanceVolume(fraction);
}

int sound_volume(SoundLevels* levels, int handle)
{
    Tulo::SoundInstance* instance = instance_of(levels, handle);
    return instance ? to_percent(instance->GetInstanceVolume()) : 0;
}

void set_effects_volume(SoundLevels* levels, int percent)
{
    if (levels)
        levels->SetSfxLevel(percent / 100.0);
}

int effects_volume(SoundLevels* levels) { return levels ? to_percent(levels->GetSfxLevel()) : 0; }

void set_music_volume(SoundLevels* levels, int percent)
{
    if (levels)
        levels->SetMusicLevel(percent / 100.0);
}

int music_volume(SoundLevels* levels) { return levels ? to_percent(levels->GetMusicLevel()) : 0; }

}  // namespace kovra::corvel
