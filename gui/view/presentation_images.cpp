/*
 * Copies core pixels into memory images and renders presentations into new ones; obj_presentation
 * only picks the drawer's current presentation and passes on the result, null included.
 */
#include "gui/view/presentation_images.h"

#include "base/log/report.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/presentation.h"

namespace kovra::game::gui::obj_drawer {

// Neither side of a rendered presentation grows beyond this, whatever its data says.
constexpr int max_rendered_side = 16384;

int MemoryImagePixels::width() const { return m_image.GetWidth(); }
int MemoryImagePixels::height() const { return m_image.GetHeight(); }
const std::uint32_t* MemoryImagePixels::argb_bits() const
{
    // An image without area answers null, so GetBits is asked only where there are pixels.
    return m_image.GetWidth() > 0 && m_image.GetHeight() > 0 ? m_image.GetBits() : nullptr;
}

std::shared_ptr<Tulo::MemoryImage> to_memory_image(const core::ArgbImage& image)
{
    auto result = std::make_shared<Tulo::MemoryImage>();
    // Without source pixels the result is an image with nothing assigned, not a null pointer.
    if (image.argb_bits())
        result->AssignBits(image.argb_bits(), image.width(), image.height(), true);
    return result;
}

std::shared_ptr<Tulo::MemoryImage> render_presentation_to_image(Presentation& p)
{
    const math::Rect2<float> r = p.bounding_rect({0.0f, 0.0f});
    const int w = static_cast<int>(r.width() + 0.5f), h = static_cast<int>(r.height() + 0.5f);
    // Checked before SetSize, so a rejected size allocates nothing.
    if (!(w > 0 && h > 0 && w <= max_rendered_side && h <= max_rendered_side))
        return nullptr;
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(w, h);
    image->ClearToTransparent();
    Tulo::Graphics g(image.get());
    // A rectangle starting at (-20, -10) puts the object at (20, 10), which brings its top-left to
    // the origin.
    p.draw(g, {-r.left(), -r.top()});
    return image;
}

std::shared_ptr<Tulo::MemoryImage> obj_presentation(ObjDrawer& drawer)
{
    Presentation* p = drawer.presentation_last();
    if (!KOVRA_EXPECT(p))
        return nullptr;
    return render_presentation_to_image(*p);
}

}  // namespace kovra::game::gui::obj_drawer
