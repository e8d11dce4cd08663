/*
 * Copies a memory canvas into the display's frame surface, converting each ARGB pixel to the
 * surface's own format while holding the display's lock and the surface's lock.
 */
#include "framework/tools/canvas_display.h"

#include "framework/display/display_interface.h"
#include "framework/image/memory_image.h"
#include "platform/display_surface.h"
#include "platform/pixel_conversion.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace Tulo {

void CopyCanvasToDisplay(DDInterface* display, MemoryImage& canvas)
{
    if (!display)
        return;
    const std::lock_guard lock(display->DisplayLock());
    platform::Surface* surface = display->GetFrameSurface();
    // Pixels may be written only between a successful lock and the unlock at the end, so an early
    // return added after this check must unlock the surface first.
    platform::LockedArea area;
    if (!surface || surface->lock(nullptr, area) != platform::dd_ok)
        return;
    const platform::PixelFormat& format = surface->format();
    const std::uint32_t* bits = canvas.GetBits();
    const int canvasWidth = canvas.GetWidth();
    const int width = std::min(area.width, canvasWidth);
    const int height = std::min(area.height, canvas.GetHeight());
    const int bytes = format.bytes_per_pixel();
    for (int y = 0; y < height; ++y) {
        // Surface rows lie pitch bytes apart, while canvas rows follow each other without a gap.
        // The source index therefore steps by canvasWidth even when width was clipped to less.
        std::uint8_t* row = area.bits + static_cast<std::ptrdiff_t>(y) * area.pitch;
        for (int x = 0; x < width; ++x)
            platform::store_pixel_bytes(row + x * bytes, format.from_argb(bits[y * canvasWidth + x] | 0xFF000000u),
                                        bytes);
    }
    (void)surface->unlock();
}

}  // namespace Tulo
