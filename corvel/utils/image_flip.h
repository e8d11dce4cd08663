#pragma once
// Mirroring an image in place through its 32-bit pixels (the tooltip frame turns its corner
// towards any side this way).

#include "framework/framework_fwd.h"

namespace kovra::corvel {

// Left becomes right; nothing for an image without pixels.
void flip_image_horizontally(Tulo::MemoryImage& image);
// Top becomes bottom; nothing for an image without pixels.
void flip_image_vertically(Tulo::MemoryImage& image);

}  // namespace kovra::corvel
