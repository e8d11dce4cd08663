#pragma once
// Puts a text tooltip beside a point inside a bounding rectangle: above the point, its right edge
// gap pixels to the right, pushed back inside the bounds, or with its frame turned over where it
// would leave them on the left or at the top.

#include "base/math/rect2.h"
#include "corvel/corvel_fwd.h"

namespace kovra::game::lib {

// A tooltip taller than half the bounds is first narrowed to two thirds of the bounds' height.
// A frame once turned stays turned for later calls; turned positions are not compared with the
// bounds.
void place_tooltip(corvel::TextTooltip& tooltip, int x, int y, int gap, math::Rect2<int> bounds);

}  // namespace kovra::game::lib
