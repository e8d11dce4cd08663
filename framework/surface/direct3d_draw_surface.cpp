#include "framework/image/direct3d_draw_surface.h"

#include "framework/surface/dd_image.h"

namespace Tulo {

bool IsDirect3DDrawSurface(const Image* image)
{
    return DDImage::IsDirect3DTarget(image);
}

}  // namespace Tulo
