#include "minigames/common/game_media.h"

#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"

namespace kovra::minigames {

GameMedia GameMedia::skin()
{
    GameMedia media;
    media.load_image = [](const std::string& path, bool no_cache) -> std::shared_ptr<Tulo::Image> {
        corvel::Skin* skin = corvel::Skin::instance();
        return skin ? skin->get_image(path, no_cache) : nullptr;
    };
    media.play_sound = [](const std::string& path, bool loop) { return corvel::play_sound(path, loop); };
    media.stop_sound = [](int handle) { corvel::stop_sound(handle); };
    return media;
}

}  // namespace kovra::minigames
