#pragma once
// Cuts a picture into pieces along a cutting mask (pipe_move's elements, the puzzle's pieces):
// every region of one mask colour that hangs together through its four side neighbours becomes
// a piece with its own image, a shadow, its place in the picture and its mask colour. Regions come in the order of their
// first pixel in a column-major scan (leftmost column, then topmost pixel in it). A mask pixel
// with alpha 0 has the colour of the same pixel with alpha 255.

#include "base/math/point2.h"
#include "framework/image/color.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kovra::minigames {

// The colour a mask word stands for: an alpha of 0 reads as opaque.
[[nodiscard]] constexpr std::uint32_t mask_color_key(std::uint32_t word)
{
    return (word >> 24) == 0 ? (word | 0xFF000000u) : word;
}

class MaskSplitter {
public:
    struct Piece {
        std::shared_ptr<Tulo::MemoryImage> image;   // the region's pixels of the picture
        std::shared_ptr<Tulo::MemoryImage> shadow;  // black, alpha = shadow alpha x pixel alpha / 256
        math::Point2<int> position;                 // top-left of the bounding box in the picture
        Tulo::Color color;                          // the region's mask colour
    };

    // Does all the work. Without a picture or a mask nothing is cut; when their sizes differ
    // the mismatch is reported and only the part both cover is cut. The shadow alpha is
    // clamped to 0..256 (above, the alpha byte would wrap).
    MaskSplitter(std::shared_ptr<Tulo::MemoryImage> image, const std::shared_ptr<Tulo::MemoryImage>& mask,
                 int shadow_alpha);

    [[nodiscard]] const std::vector<Piece>& pieces() const { return m_pieces; }

private:
    std::vector<Piece> m_pieces;
};

}  // namespace kovra::minigames
