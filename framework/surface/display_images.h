#pragma once
// The surface images' answers to the display that draws through them (display/display_images.h).

#include "framework/display/display_images.h"

namespace Tulo {

// The one answer for every display; it keeps no state.
[[nodiscard]] DisplayImages& SurfaceDisplayImages();

}  // namespace Tulo
