#pragma once
// Where an animation's textures come from. The game hands in its skin's image loading
// (uncached); tools and tests hand in their own. The file source below completes a path
// without extension with the image file that exists for it, through the pack layer.

#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel::a3d {

class TextureSource {
public:
    virtual ~TextureSource() = default;
    // The image for a path given without extension ("data/anim/wood"); null when there is none.
    [[nodiscard]] virtual std::shared_ptr<Tulo::Image> get_image(const std::string& path) = 0;
};

// Decodes one image file; null when it cannot.
using ImageFileDecoder = std::function<std::shared_ptr<Tulo::Image>(const std::string& file)>;

// Finds the file for a path without extension (".tga", ".jpg", ".gif", ".png", ".j2k", ".jp2",
// in that order, through the pack layer) and hands it to the decoder.
class FileTextureSource final : public TextureSource {
public:
    explicit FileTextureSource(ImageFileDecoder decoder) : m_decoder(std::move(decoder)) {}
    [[nodiscard]] std::shared_ptr<Tulo::Image> get_image(const std::string& path) override;

    // The existing image file for the path, or "" when there is none.
    [[nodiscard]] static std::string find_image_file(const std::string& path);

private:
    ImageFileDecoder m_decoder;
};

// The source load_animation uses when given none. The framework has no image file decoders
// yet, so until they come it finds the files and logs that it cannot decode them.
[[nodiscard]] TextureSource& default_texture_source();

}  // namespace kovra::corvel::a3d
