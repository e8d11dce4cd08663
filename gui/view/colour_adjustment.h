#pragma once
// Bakes an object's colour adjustments into a copy of its texture once, when its image cache is
// built, instead of on every draw: mirroring, colourising or a hue shift, brightness, contrast,
// saturation and an alpha factor, in that order, every channel a float from 0 to 255.

#include "framework/image/rect.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <array>
#include <memory>

namespace kovra::game::gui {

// Writes every pixel of the region (x0, y0 included, x1, y1 excluded) of the destination from
// the source transformed by the parameters' colour and mirror fields. An empty destination
// becomes a copy of the source; a region without width or height means the whole image. The
// mirrored column of x is width - 1 - x of the whole image, also for a narrower region. A
// destination of another size than the source is reported and left alone; a region reaching
// past the image is cut to it.
void create_image(std::shared_ptr<Tulo::MemoryImage>& destination, int x0, int y0, int x1, int y1,
                  Tulo::MemoryImage& source, const logic::PositionDrawingParams& params);

// Per channel (red, green, blue) the mean over all pixels.
[[nodiscard]] std::array<float, 3> colour_means(Tulo::MemoryImage& image);

}  // namespace kovra::game::gui
