#pragma once
// Display services without a screen: the headless display (frames kept for tests), the
// software 3D device and recorded system cursors.

#include "platform/clock.h"
#include "platform/display_services.h"
#include "platform/window_system.h"

#include <memory>

namespace platform {

[[nodiscard]] std::unique_ptr<DisplayServices> make_headless_display_services(WindowSystem& windows, const Clock& clock);

}  // namespace platform
