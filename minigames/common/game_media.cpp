/*
 * Builds the media callbacks that forward to the main skin and to the skin sound functions.
 */
#include "minigames/common/game_media.h"

#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"

namespace kovra::minigames {

GameMedia GameMedia::skin(Tulo::AppSoundLevels* levels)
{
    GameMedia media;
    media.load_image = [](const std::string& path, bool no_cache) -> std::shared_ptr<Tulo::Image> {
        // The skin is asked for at each load, not when the media is built.
        corvel::Skin* skin = corvel::Skin::instance();
        return skin ? skin->get_image(path, no_cache) : nullptr;
    };
    // Both sound callbacks keep the raw pointer, so levels must outlive every copy of the media.
    media.play_sound = [levels](const std::string& path, bool loop) { return corvel::play_sound(levels, path, loop); };
    media.stop_sound = [levels](int handle) { corvel::stop_sound(levels, handle); };
    return media;
}

}  // namespace kovra::minigames
