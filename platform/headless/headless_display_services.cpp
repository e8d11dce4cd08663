/*
 * Builds the display services bundle and hands its ownership to the caller. The display stores a
 * reference to the clock, so the clock must outlive the returned bundle.
 */
#include "platform/headless/headless_display_services.h"

#include "platform/display_software_device.h"
#include "platform/headless/headless_display.h"

namespace platform {

std::unique_ptr<DisplayServices> make_headless_display_services(WindowSystem& windows, const Clock& clock)
{
    auto services = std::make_unique<DisplayServices>();
    services->display = std::make_unique<HeadlessDisplay>(windows, clock);
    services->device3D = std::make_unique<SoftwareDirect3DDevice>();
    services->cursors = std::make_unique<RecordedSystemCursors>();
    return services;
}

}  // namespace platform
