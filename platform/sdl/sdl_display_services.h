#pragma once
// Display services on a real SDL2 window: the SDL display, the software 3D device drawing
// into the display's draw surface, and SDL's mouse cursors.

#include "platform/display_services.h"
#include "platform/window_system.h"

#include <memory>

namespace platform {

// Call after the SDL window system has opened.
[[nodiscard]] std::unique_ptr<DisplayServices> make_sdl_display_services(WindowSystem& windows);

}  // namespace platform
