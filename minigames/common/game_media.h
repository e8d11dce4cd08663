#pragma once
// Where a mini-game takes its pictures and plays its sounds. The games use the skin's, their
// sounds played in the application the host names (none without one); tests hand in their own
// to give pictures of a known size and to hear which sounds played.

#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::minigames {

struct GameMedia {
    // Empty when the picture cannot be loaded. no_cache: the skin keeps no copy.
    std::function<std::shared_ptr<Tulo::Image>(const std::string& path, bool no_cache)> load_image;
    // A handle for stop_sound; 0 when nothing plays.
    std::function<int(const std::string& path, bool loop)> play_sound;
    std::function<void(int handle)> stop_sound;

    // The main skin's images and the skin sound service in the application of levels; null
    // levels play nothing.
    [[nodiscard]] static GameMedia skin(Tulo::AppSoundLevels* levels);

    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path, bool no_cache) const
    {
        return load_image ? load_image(path, no_cache) : nullptr;
    }
    int sound(const std::string& path, bool loop = false) const { return play_sound ? play_sound(path, loop) : 0; }
    void stop(int handle) const
    {
        if (stop_sound)
            stop_sound(handle);
    }
};

}  // namespace kovra::minigames
