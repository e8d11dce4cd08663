#pragma once
// The small sound service of screens and buttons: sound files played by path and controlled
// through handles (1, 2, 3, ...; 0 is no sound), numbered variants chosen at random, and the
// application's effect and music volumes in percent. Each call names the sound levels of the
// application it plays in; null levels (no application: tests, tools) play nothing.

#include "framework/framework_fwd.h"

#include <string>

namespace kovra::corvel {

class AppHost;

using SoundLevels = Tulo::AppSoundLevels;

// Plays the file (its extension is the sound manager's choice); 0 when it cannot be loaded
// (logged once per name, nothing written) or no instance is free. Finished sounds are
// released first.
int play_sound(SoundLevels* levels, const std::string& path, bool loop);
// One of "<name>_0", "<name>_1", ... beside the path, each as likely; the path itself without any.
int play_sound_variant(SoundLevels* levels, const std::string& path, bool loop);
void stop_sound(SoundLevels* levels, int handle);
[[nodiscard]] bool is_sound_playing(SoundLevels* levels, int handle);
void set_sound_volume(SoundLevels* levels, int handle, int percent);
void set_sound_volume(SoundLevels* levels, int handle, double fraction);
// Percent rounded to the nearest (a volume written and read back stays the same).
[[nodiscard]] int sound_volume(SoundLevels* levels, int handle);
void set_effects_volume(SoundLevels* levels, int percent);
[[nodiscard]] int effects_volume(SoundLevels* levels);
void set_music_volume(SoundLevels* levels, int percent);
[[nodiscard]] int music_volume(SoundLevels* levels);
// Null without levels or before the application has made its sound manager.
[[nodiscard]] Tulo::SoundManager* sound_manager(SoundLevels* levels);
// The levels of the host's application; null without a host.
[[nodiscard]] SoundLevels* sound_levels(const AppHost* host);
[[nodiscard]] constexpr int no_sound_handle() { return 0; }

// "a/b.ogg" -> "a\b.ogg"; the folder, a "\" and the name without its extension.
[[nodiscard]] std::string to_backslashes(std::string path);
[[nodiscard]] std::string strip_extension(const std::string& path);

}  // namespace kovra::corvel
