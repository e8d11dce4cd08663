/*
 * Looks pictures up in the game's own map; an empty path gives null and leaves no entry.
 */
#include "minigames/common/game_image_cache.h"

namespace kovra::minigames {

std::shared_ptr<Tulo::Image> GameImageCache::get(const std::string& path)
{
    return path.empty() ? nullptr : get_image(m_images, path, m_own_copy);
}

}  // namespace kovra::minigames
