#pragma once
// Whether an image is the drawing surface of a display running in Direct3D mode: a surface image
// on the display's draw surface while the display draws with its 3D device.
// The surface images answer (surface/direct3d_draw_surface.cpp).

namespace Tulo {

class Image;

// No side effect; false for null and for every image that is not a surface image.
[[nodiscard]] bool IsDirect3DDrawSurface(const Image* image);

}  // namespace Tulo
