#pragma once
// A short list of rectangles that do not overlap: what a present copies when a frame changed in
// a few places far apart (a moving pointer and an animation across the screen), instead of the
// box around all of them.

#include "framework/image/rect.h"

#include <cstddef>
#include <vector>

namespace Tulo {

// Adds the rectangle to the list: merged with every rectangle it overlaps or comes within `near`
// pixels of (into their bounding box, which may merge on); past `cap` rectangles the list
// becomes their one bounding box. An empty rectangle adds nothing.
void AddToRectList(std::vector<Rect>& list, Rect r, int near, std::size_t cap);

}  // namespace Tulo
