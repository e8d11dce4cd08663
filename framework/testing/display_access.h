#pragma once
// What a test reaches inside the display that the program reaches only through its operations:
// the primary surface (to lose it as a system would), the 3D device (to take it away) and the
// images holding textures.

#include "framework/display/direct3d_interface.h"
#include "framework/display/display_interface.h"

#include <memory>

namespace Tulo::testing {

struct DisplayAccess {
    [[nodiscard]] static platform::Surface& Primary(DDInterface& display) { return *display.mPrimarySurface; }
    static void SetDevice(D3DInterface& d3d, platform::Direct3DDevice* device) { d3d.mDevice = device; }
    [[nodiscard]] static bool HoldsTextures(const D3DInterface& d3d, const MemoryImage* image)
    {
        return d3d.mImageSet.contains(const_cast<MemoryImage*>(image));
    }
};

}  // namespace Tulo::testing
