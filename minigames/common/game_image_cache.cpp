#include "minigames/common/game_image_cache.h"

#include "corvel/skins/skin.h"

namespace kovra::minigames {

std::shared_ptr<Tulo::Image> GameImageCache::get(const std::string& path)
{
    const auto cached = m_images.find(path);
    if (cached != m_images.end())
        return cached->second;
    corvel::Skin* skin = corvel::Skin::instance();
    std::shared_ptr<Tulo::Image> picture = skin && !path.empty() ? skin->get_image(path, m_own_copy) : nullptr;
    m_images[path] = picture;
    return picture;
}

}  // namespace kovra::minigames
