#pragma once
// Cuts the puzzle's picture into its pieces along the mask: one piece per region of one mask
// colour joined through side neighbours, in the order of the region's leftmost, then topmost
// pixel. Black regions (a fully transparent mask pixel counts as black) are fixed parts of the
// picture: their pieces lie settled on their place from the start.

#include "framework/framework_fwd.h"

#include <memory>
#include <vector>

namespace kovra::puzzle {

class Piece;
class Puzzle;

// Without the picture or the mask there are no pieces; pictures of different sizes are
// reported and only the part both cover is cut.
[[nodiscard]] std::vector<std::shared_ptr<Piece>> cut_pieces(Puzzle& owner, std::shared_ptr<Tulo::MemoryImage> picture,
                                                             const std::shared_ptr<Tulo::MemoryImage>& mask,
                                                             unsigned shadow_alpha);

}  // namespace kovra::puzzle
