/*
 * Turns each region the MaskSplitter finds into a Piece of the owner, keeping the splitter's
 * order.
 */
#include "minigames/puzzle/piece_cutter.h"

#include "minigames/common/mask_splitter.h"
#include "minigames/puzzle/piece.h"

#include <algorithm>

namespace kovra::puzzle {

std::vector<std::shared_ptr<Piece>> cut_pieces(Puzzle& owner, std::shared_ptr<Tulo::MemoryImage> picture,
                                               const std::shared_ptr<Tulo::MemoryImage>& mask, unsigned shadow_alpha)
{
    // Above 256 the shadow's alpha byte would wrap; the splitter clamps it.
    const minigames::MaskSplitter splitter(std::move(picture), mask,
                                           static_cast<int>(std::min(shadow_alpha, 256u)));
    std::vector<std::shared_ptr<Piece>> pieces;
    pieces.reserve(splitter.pieces().size());
    const Tulo::Color black(0, 0, 0, 255);
    for (const minigames::MaskSplitter::Piece& cut : splitter.pieces()) {
        auto piece = std::make_shared<Piece>(owner, cut.position, cut.image, cut.shadow);
        // The comparison includes alpha. Settled here, before a position is set, the piece counts
        // as attached, so the mouse search and keep_loose_pieces_within pass over it.
        if (cut.color == black)
            piece->settle();
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace kovra::puzzle
