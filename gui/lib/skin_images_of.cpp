/*
 * Looks a path up in a cache shared under a mutex, or in a throwaway one, turns the picture into a
 * memory image if it is not one already, and wraps it as a pixel source for the core. The wrapper
 * shares ownership of the picture, so the pixels do not depend on the cache entry.
 */
#include "gui/lib/skin_images_of.h"

#include "core/skin/argb_image.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <algorithm>

namespace kovra::game::lib {

namespace {

// The picture's pixels, kept alive with it.
class SkinImagePixels final : public core::PixelImage {
public:
    explicit SkinImagePixels(std::shared_ptr<Tulo::MemoryImage> image) : m_image(std::move(image)) {}
    [[nodiscard]] int width() const override { return m_image->GetWidth(); }
    [[nodiscard]] int height() const override { return m_image->GetHeight(); }
    [[nodiscard]] const std::uint32_t* argb_bits() const override { return m_image->GetBits(); }

private:
    std::shared_ptr<Tulo::MemoryImage> m_image;
};

std::shared_ptr<Tulo::MemoryImage> skin_images_in_memory(const std::shared_ptr<Tulo::Image>& image)
{
    if (auto memory = std::dynamic_pointer_cast<Tulo::MemoryImage>(image))
        return memory;
    auto copy = std::make_shared<Tulo::MemoryImage>();
    copy->SetSize(image->GetWidth(), image->GetHeight());
    // Cleared before drawing, so that transparent parts of the picture stay transparent in the
    // copy.
    copy->ClearToTransparent();
    Tulo::Graphics g(copy.get());
    g.DrawImage(image.get(), 0, 0);
    return copy;
}

}  // namespace

std::shared_ptr<core::PixelImage> SkinImagesOf::get_image(const std::string& path, bool no_cache)
{
    std::shared_ptr<Tulo::Image> image;
    {
        const std::lock_guard lock(m_mutex);
        // A picture already cached is used even with no_cache. Otherwise the local cache ends with
        // this block and the returned pointer carries the image out.
        if (!no_cache || has_image(m_images, path)) {
            image = lib::get_image(m_images, path);
        } else {
            ImageCache once;
            image = lib::get_image(once, path);
        }
    }
    // Must come before the conversion below, which dereferences the image.
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return nullptr;
    return std::make_shared<SkinImagePixels>(skin_images_in_memory(image));
}

}  // namespace kovra::game::lib
