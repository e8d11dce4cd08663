/*
 * Cuts a picture into pieces by flood-filling a mask. A column-major scan finds the next pixel
 * without a region number, a stack of row spans spreads a new number over the connected pixels of
 * equal colour key, and the bounding box gathered on the way sizes the piece's image and shadow.
 * Scan, fill and copy share the region numbers: they keep a pixel from being filled twice and tell
 * which pixels of the box belong to the piece.
 */
#include "minigames/common/mask_splitter.h"

#include "framework/image/memory_image.h"

#include "base/log/report.h"

#include <algorithm>

namespace kovra::minigames {

namespace {

struct Box {
    int left, top, right, bottom;  // inclusive
};

std::shared_ptr<Tulo::MemoryImage> transparent_image(int width, int height)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(width, height);
    image->ClearToTransparent();
    return image;
}

}  // namespace

MaskSplitter::MaskSplitter(std::shared_ptr<Tulo::MemoryImage> image, const std::shared_ptr<Tulo::MemoryImage>& mask,
                           int shadow_alpha)
{
    if (!image || !mask) {
        report_expectation("m_image && m_mask");
        return;
    }
    if (image->GetHeight() != mask->GetHeight() || image->GetWidth() != mask->GetWidth())
        report_expectation("m_image->GetHeight() == m_mask->GetHeight() && m_image->GetWidth() == m_mask->GetWidth()");
    const int width = std::min(image->GetWidth(), mask->GetWidth());
    const int height = std::min(image->GetHeight(), mask->GetHeight());
    // Each buffer steps by its own row length, because the common width is shorter than one of
    // them when the widths differ.
    const int mask_pitch = mask->GetWidth();
    const int image_pitch = image->GetWidth();
    const std::uint32_t* mask_bits = mask->GetBits();
    const std::uint32_t* image_bits = image->GetBits();
    if (width <= 0 || height <= 0 || !mask_bits || !image_bits)
        return;
    // 256 is full strength: a pixel alpha of 255 gives 256 x 255 / 256 = 255, the most the alpha
    // byte holds.
    const auto shadow_scale = static_cast<std::uint32_t>(std::clamp(shadow_alpha, 0, 256));

    // One region number per pixel (0: not reached yet) instead of a fresh bit set per region,
    // and a fill by row spans instead of pixels: an antialiased mask has thousands of regions,
    // and a background region covers most of the picture. The regions are the same.
    std::vector<int> region(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    struct Span {
        int y, left, right;  // inclusive, already marked
    };
    std::vector<Span> spans;
    int next_region = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (region[static_cast<std::size_t>(y) * width + x] != 0)
                continue;
            const int id = ++next_region;
            const std::uint32_t color = mask_color_key(mask_bits[y * mask_pitch + x]);
            // Only unnumbered pixels join, so a marked run is never taken again and the fill comes
            // to an end.
            const auto joins = [&](int px, int py) {
                return region[static_cast<std::size_t>(py) * width + px] == 0
                       && mask_color_key(mask_bits[py * mask_pitch + px]) == color;
            };
            Box box{x, y, x, y};
            // Marks the run of joining pixels through (px, py) and remembers it.
            const auto fill_run = [&](int px, int py) {
                // The start pixel is taken without a check, so callers pass one that joins. The
                // run may reach past the span it was found from, which is how a region widens.
                int left = px;
                int right = px;
                while (left > 0 && joins(left - 1, py))
                    --left;
                while (right + 1 < width && joins(right + 1, py))
                    ++right;
                // Marked before the span is stored, so no pixel gets into two spans.
                std::fill(region.begin() + static_cast<std::ptrdiff_t>(py) * width + left,
                          region.begin() + static_cast<std::ptrdiff_t>(py) * width + right + 1, id);
                box = {std::min(box.left, left), std::min(box.top, py), std::max(box.right, right),
                       std::max(box.bottom, py)};
                spans.push_back({py, left, right});
                return right;
            };
            spans.clear();
            fill_run(x, y);
            while (!spans.empty()) {
                const Span span = spans.back();
                spans.pop_back();
                for (const int ny : {span.y - 1, span.y + 1}) {
                    if (ny < 0 || ny >= height)
                        continue;
                    // Moving to the run's right end skips what was just marked: below a span from
                    // 2 to 9, a run found at 4 and ending at 6 lets the search go on at 7.
                    for (int nx = span.left; nx <= span.right; ++nx)
                        if (joins(nx, ny))
                            nx = fill_run(nx, ny);
                }
            }
            const int piece_width = box.right - box.left + 1;
            const int piece_height = box.bottom - box.top + 1;
            Piece piece{transparent_image(piece_width, piece_height), transparent_image(piece_width, piece_height),
                        {box.left, box.top}, Tulo::Color(static_cast<std::int32_t>(color))};
            std::uint32_t* out = piece.image->GetBits();
            std::uint32_t* shadow = piece.shadow->GetBits();
            for (int py = box.top; py <= box.bottom; ++py) {
                for (int px = box.left; px <= box.right; ++px) {
                    // The box of an L-shaped region also covers pixels of its neighbours; they
                    // stay transparent in this piece.
                    if (region[static_cast<std::size_t>(py) * width + px] != id)
                        continue;
                    const std::uint32_t word = image_bits[py * image_pitch + px];
                    const int at = (py - box.top) * piece_width + (px - box.left);
                    out[at] = word;
                    // With a scale of 128 and a pixel alpha of 255 this is 32640 / 256 = 127,
                    // moved to the alpha byte over black.
                    shadow[at] = ((shadow_scale * (word >> 24)) / 256u) << 24;
                }
            }
            piece.image->MarkBitsChanged();
            piece.shadow->MarkBitsChanged();
            m_pieces.push_back(std::move(piece));
        }
    }
}

}  // namespace kovra::minigames
