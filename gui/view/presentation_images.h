#pragma once
// Pictures made from presentations and the bridge between the view's images and the game data
// core's pixel images: a presentation rendered into an image of its own, the current presentation
// of a drawer as a picture, and the core's outlines turned into images the view can draw.

#include "core/skin/argb_image.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::game::gui::obj_drawer {

class ObjDrawer;
class Presentation;

// A memory image seen as the core's pixel image (its pixels are made on first use).
class MemoryImagePixels final : public core::PixelImage {
public:
    explicit MemoryImagePixels(Tulo::MemoryImage& image) : m_image(image) {}
    [[nodiscard]] int width() const override;
    [[nodiscard]] int height() const override;
    [[nodiscard]] const std::uint32_t* argb_bits() const override;

private:
    Tulo::MemoryImage& m_image;
};

// A memory image holding the pixels of the core's image.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> to_memory_image(const core::ArgbImage& image);

// A new image the size of the presentation's bounding rectangle at object position (0, 0) (each
// side plus 0.5, truncated), transparent, with the presentation drawn so that the rectangle's
// top-left lands at (0, 0). Empty for a presentation that covers nothing.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> render_presentation_to_image(Presentation& p);

// The drawer's current presentation rendered into an image; empty (reported as "presentation")
// when the drawer has none.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> obj_presentation(ObjDrawer& drawer);

}  // namespace kovra::game::gui::obj_drawer
