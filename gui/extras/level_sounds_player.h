#pragma once
// The background sounds of a hidden-object level: looped ones play while the level is played,
// the others come back after a random pause counted in play time. The play desktop owns one,
// gives it the level's sound list once loaded and updates it every frame.

#include "framework/framework_fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace kovra::game::gui {

struct AmbientSound {
    std::string file_name;
    bool looped = false;
    float interval_min = 0.0f;  // seconds between starts of a non-looped sound
    float interval_max = 0.0f;
    float next_start = 0.0f;  // play time of the next start of a non-looped sound
    int sound = 0;            // handle of the sound last started; 0 none
};

class LevelSoundsPlayer {
public:
    // The game's play time in seconds (it stands still while the game is paused).
    using PlayTime = std::function<float()>;

    // levels: the application's the sounds play in; null plays nothing.
    LevelSoundsPlayer(PlayTime play_time, Tulo::AppSoundLevels* levels);
    // Stops whatever still plays.
    ~LevelSoundsPlayer();
    LevelSoundsPlayer(const LevelSoundsPlayer&) = delete;
    LevelSoundsPlayer& operator=(const LevelSoundsPlayer&) = delete;

    // Reads the sound list file and starts playing; an unreadable file gives no sounds.
    void init(const std::string& list_path);
    // active: the sounds may be heard (game not paused, play screen on top). Starts, stops or
    // repeats the sounds.
    void update(bool active);

    enum class State { not_started = 0, playing = 1, stopped = 2 };
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const std::vector<AmbientSound>& sounds() const { return m_sounds; }

    // Where the listed names are played from.
    static constexpr const char* sound_folder = "data//sound//game//amb//";

private:
    void start();
    void stop();
    void play(AmbientSound& sound);
    void schedule(AmbientSound& sound);

    PlayTime m_play_time;
    Tulo::AppSoundLevels* m_levels;
    State m_state = State::not_started;
    std::vector<AmbientSound> m_sounds;
};

}  // namespace kovra::game::gui
