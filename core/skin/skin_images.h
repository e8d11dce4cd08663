#pragma once
// The skin's images as the game data core asks for them (object icons, parts, shadows). The GUI
// framework's skin implements it and installs it once the skins are loaded; until then (and in
// tests that install nothing) there are no images.

#include <memory>
#include <string>

namespace kovra::game::core {

class PixelImage;

class SkinImages {
public:
    virtual ~SkinImages() = default;
    // The image of the file through the skin's image cache; no_cache: a newly read image is not
    // kept there. Null when the file cannot be read.
    [[nodiscard]] virtual std::shared_ptr<PixelImage> get_image(const std::string& path, bool no_cache) = 0;
};

// The installed images, or null while none is installed. Not owned. Main thread only.
[[nodiscard]] SkinImages* skin_images();
void set_skin_images(SkinImages* images);

}  // namespace kovra::game::core
