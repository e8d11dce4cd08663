/*
 * Cuts a picture into pieces along the colours of a mask of the same size. The constructor scans
 * the mask column by column, flood-fills each area of equal colour key over the four direct
 * neighbours, and copies the matching picture pixels into an image as large as the area's bounding
 * box, together with a shadow image. The pieces land in m_pieces in the order their first pixel is
 * met, each with its colour and its place in the picture.
 */
#include "minigames/pipe_move/mask_splitter.h"

#include "framework/image/memory_image.h"

#include "base/report.h"

#include <algorithm>

namespace kovra::pipe_move {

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
    // A size mismatch is reported but not fatal: the area both images share from the top-left
    // corner is cut, and each keeps its own row width for indexing.
    if (image->GetHeight() != mask->GetHeight() || image->GetWidth() != mask->GetWidth())
        report_expectation("m_image->GetHeight() == m_mask->GetHeight() && m_image->GetWidth() == m_mask->GetWidth()");
    const int width = std::min(image->GetWidth(), mask->GetWidth());
    const int height = std::min(image->GetHeight(), mask->GetHeight());
    const int mask_pitch = mask->GetWidth();
    const int image_pitch = image->GetWidth();
    const std::uint32_t* mask_bits = mask->GetBits();
    const std::uint32_t* image_bits = image->GetBits();
    if (width <= 0 || height <= 0 || !mask_bits || !image_bits)
        return;
    // Limited to 256, the scale can at most keep the alpha as it is, so the value shifted below
    // stays within 8 bits.
    const auto shadow_scale = static_cast<std::uint32_t>(std::clamp(shadow_alpha, 0, 256));

    // One region number per pixel (0: not reached yet) instead of a fresh bit set per region:
    // an antialiased mask has thousands of regions.
    std::vector<int> region(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<math::Point2<int>> queue;
    int next_region = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (region[static_cast<std::size_t>(y) * width + x] != 0)
                continue;
            const int id = ++next_region;
            // The starting pixel sets the colour. Any colour forms a piece, the mask's background
            // and single pixels included.
            const std::uint32_t color = mask_color_key(mask_bits[y * mask_pitch + x]);
            Box box{x, y, x, y};
            queue.assign(1, {x, y});
            // Numbered when queued, here and for the neighbours below, so a pixel is queued at
            // most once.
            region[static_cast<std::size_t>(y) * width + x] = id;
            for (std::size_t head = 0; head < queue.size(); ++head) {
                const math::Point2<int> q = queue[head];
                const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                for (const auto& s : steps) {
                    const int nx = q.x() + s[0];
                    const int ny = q.y() + s[1];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    int& mark = region[static_cast<std::size_t>(ny) * width + nx];
                    if (mark != 0 || mask_color_key(mask_bits[ny * mask_pitch + nx]) != color)
                        continue;
                    mark = id;
                    queue.push_back({nx, ny});
                    box = {std::min(box.left, nx), std::min(box.top, ny), std::max(box.right, nx),
                           std::max(box.bottom, ny)};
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
                    // The bounding box of a bent area can take in pixels of other areas; these
                    // stay transparent in this piece.
                    if (region[static_cast<std::size_t>(py) * width + px] != id)
                        continue;
                    const std::uint32_t word = image_bits[py * image_pitch + px];
                    const int at = (py - box.top) * piece_width + (px - box.left);
                    out[at] = word;
                    // Black with scaled alpha: scale 128 and alpha 255 give 32640 / 256 = 127.
                    shadow[at] = ((shadow_scale * (word >> 24)) / 256u) << 24;
                }
            }
            piece.image->MarkBitsChanged();
            piece.shadow->MarkBitsChanged();
            m_pieces.push_back(std::move(piece));
        }
    }
}

}  // namespace kovra::pipe_move
