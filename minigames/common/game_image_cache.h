#pragma once
// A game's own pictures by exact path, loaded once through the main skin and kept for the
// game's life (a path that does not load is remembered as missing). Games that write into their
// pictures load them past the skin's cache, so that each game starts from the file.

#include "minigames/common/image_cache.h"

#include <memory>
#include <string>

namespace kovra::minigames {

class GameImageCache {
public:
    // own_copy: load past the skin's cache (the game changes the pixels).
    explicit GameImageCache(bool own_copy = false) : m_own_copy(own_copy) {}

    // The picture, or null when the path is empty, nothing loads or no skin exists.
    [[nodiscard]] std::shared_ptr<Tulo::Image> get(const std::string& path);
    void clear() { m_images.clear(); }

private:
    bool m_own_copy;
    ImageCache m_images;
};

}  // namespace kovra::minigames
