/*
 * Builds new memory images from other images or from laid-out text, and writes one out as a PNG.
 * Each new image starts as a transparent one of the wanted size, which is then filled by drawing
 * or by writing its pixels directly. For text, the caller's layouter makes the layout; a missing
 * layouter or layout ends in a null image or an empty list. Line images reuse the whole-text path
 * once per line and then shift the result to the line's offset.
 */
#include "gui/lib/text_images.h"

#include "base/files/directories.h"
#include "base/log/report.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "gui/lib/path_functions.h"

#include <algorithm>

namespace kovra::game::lib {

namespace {

// Clearing to transparent is what draw_into_transparent() relies on when it overwrites pixels
// instead of blending them.
std::shared_ptr<Tulo::MemoryImage> transparent_image(int width, int height)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(width, height);
    image->ClearToTransparent();
    return image;
}

// Draws the source at (x, y) into a destination that is still wholly transparent. Over
// transparent pixels the source comes out unchanged, so a memory image's pixels are copied as
// they are: the blend's arithmetic would take a level off every channel.
void draw_into_transparent(Tulo::MemoryImage& destination, Tulo::Image& source, int x, int y)
{
    // Direct copying needs a pixel array to read; an image of another kind is drawn through Blit,
    // tinted white so that its colours stay.
    auto* pixels = dynamic_cast<Tulo::MemoryImage*>(&source);
    if (pixels == nullptr) {
        destination.Blit(&source, x, y, {0, 0, source.GetWidth(), source.GetHeight()}, Tulo::Color(255, 255, 255),
                         Tulo::DrawMode::normal);
        return;
    }
    // The part of the source that lands inside the destination.
    const int skip_x = std::max(-x, 0), skip_y = std::max(-y, 0);
    // A source 10 wide at x = -3 in a destination 8 wide: skip_x is 3 and columns is min(10, 8 +
    // 3) - 3 = 7, so source columns 3 to 9 land in columns 0 to 6.
    const int columns = std::min(source.GetWidth(), destination.GetWidth() - x) - skip_x;
    const int rows = std::min(source.GetHeight(), destination.GetHeight() - y) - skip_y;
    // A source lying wholly outside gives zero or less here, and the destination stays as it was.
    if (columns <= 0 || rows <= 0)
        return;
    const std::uint32_t* from = pixels->GetBits();
    std::uint32_t* to = destination.GetBits();
    const auto from_width = static_cast<std::size_t>(source.GetWidth());
    const auto to_width = static_cast<std::size_t>(destination.GetWidth());
    for (int row = skip_y; row < skip_y + rows; ++row)
        std::copy_n(from + row * from_width + skip_x, columns,
                    to + static_cast<std::size_t>(row + y) * to_width + static_cast<std::size_t>(x + skip_x));
    // The pixels were written behind the image's drawing methods, so it has to be told.
    destination.MarkBitsChanged();
}

}  // namespace

std::shared_ptr<Tulo::MemoryImage> copy_image(Tulo::Image& source)
{
    auto copy = transparent_image(source.GetWidth(), source.GetHeight());
    draw_into_transparent(*copy, source, 0, 0);
    return copy;
}

std::shared_ptr<Tulo::MemoryImage> make_text_image(const TextLayouter& layout, const std::u16string& text,
                                                   const TextLook& look)
{
    const auto spot = layout ? layout(text, look) : nullptr;
    if (!spot)
        return nullptr;
    const math::Dimensions2<int> extent = spot->extent();
    // A negative extent becomes an empty image instead of a negative size.
    auto image = transparent_image(std::max(extent.width(), 0), std::max(extent.height(), 0));
    Tulo::Graphics g(image.get());
    spot->draw(g);
    return image;
}

std::vector<std::shared_ptr<Tulo::MemoryImage>> make_line_images(const TextLayouter& layout,
                                                                 const std::u16string& text, const TextLook& look)
{
    std::vector<std::shared_ptr<Tulo::MemoryImage>> lines;
    const auto spot = layout ? layout(text, look) : nullptr;
    if (!spot)
        return lines;
    // The layouter runs once for the whole text and again for each line, with the same look.
    for (int i = 0; i < spot->lines_count(); ++i) {
        std::shared_ptr<Tulo::MemoryImage> line_image;
        const auto text_image = make_text_image(layout, spot->line_text(i), look);
        // A line left out leaves no gap, so a position in the result may be lower than the line's
        // number.
        if (!KOVRA_EXPECT(text_image))
            continue;
        const math::Point2<int> offset = spot->line_offset(i);
        if (offset == math::Point2<int>(0, 0)) {
            line_image = text_image;
        } else {
            // The image grows by the offset so that the line keeps its place: 80 x 20 at (0, 40)
            // becomes 80 x 60 with 40 clear rows on top. A negative offset trims instead: at x =
            // -5 the width is 75 and the first five columns are cut.
            line_image = transparent_image(std::max(text_image->GetWidth() + offset.x(), 0),
                                           std::max(text_image->GetHeight() + offset.y(), 0));
            draw_into_transparent(*line_image, *text_image, offset.x(), offset.y());
        }
        if (!KOVRA_EXPECT(line_image))
            continue;
        lines.push_back(std::move(line_image));
    }
    return lines;
}

std::shared_ptr<Tulo::MemoryImage> make_silhouette_image(Tulo::MemoryImage& source, unsigned k)
{
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    auto silhouette = transparent_image(width, height);
    const std::uint32_t* from = source.GetBits();
    std::uint32_t* to = silhouette->GetBits();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Row-major index, the same in both images because their sizes match.
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            // A factor above 256 would carry past the alpha byte; it saturates instead.
            to[i] = std::min<std::uint32_t>(((from[i] >> 24) * k) >> 8, 255u) << 24;
        }
    }
    silhouette->MarkBitsChanged();
    return silhouette;
}

bool save_image_png(const std::string& path, Tulo::MemoryImage& source)
{
    ImageLib::Image picture(std::max(source.GetWidth(), 0), std::max(source.GetHeight(), 0));
    std::copy_n(source.GetBits(), picture.PixelCount(), picture.bits.get());
    // A bare file name has no folder to make. The result of making folders is dropped because the
    // save below decides what is returned.
    if (const std::string folder = folder_of(path); !folder.empty())
        (void)create_directories(folder);
    const bool saved = ImageLib::SavePng(path, picture);
    KOVRA_EXPECT(saved);
    return saved;
}

}  // namespace kovra::game::lib
