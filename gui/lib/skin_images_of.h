#pragma once
// The game's image loading seen as the game data core's skin images: object icons, parts and
// shadows read by the object data come through the installed image loader and one cache.

#include "core/skin/skin_images.h"
#include "gui/lib/image_cache.h"

#include <mutex>

namespace kovra::game::lib {

class SkinImagesOf final : public core::SkinImages {
public:
    // The pixels of the image at the path (a picture that is not in memory is drawn into one);
    // null when nothing loads. no_cache: a picture not yet cached is read and not kept.
    [[nodiscard]] std::shared_ptr<core::PixelImage> get_image(const std::string& path, bool no_cache) override;

private:
    std::mutex m_mutex;
    ImageCache m_images;
};

}  // namespace kovra::game::lib
