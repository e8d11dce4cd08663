/*
 * Holds one process-wide test function, empty until one is set, and answers each query by passing
 * a non-null image to it.
 */
#include "framework/display/direct3d_draw_surface.h"

#include <utility>

namespace Tulo {

namespace {

Direct3DDrawSurfaceTest& InstalledTest()
{
    static Direct3DDrawSurfaceTest test;
    return test;
}

}  // namespace

bool IsDirect3DDrawSurface(const Image* image)
{
    const auto& test = InstalledTest();
    return image != nullptr && test && test(image);
}

void SetDirect3DDrawSurfaceTest(Direct3DDrawSurfaceTest test)
{
    InstalledTest() = std::move(test);
}

}  // namespace Tulo
