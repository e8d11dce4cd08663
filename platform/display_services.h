#pragma once
// The display devices of one run: the surface display, the 3D device and the system cursors.
// Built by the entry point beside the other device services (SDL2 or headless back-end).

#include "platform/display_3d_device.h"
#include "platform/display_device.h"
#include "platform/display_system_cursors.h"

#include <memory>

namespace platform {

struct DisplayServices {
    std::unique_ptr<DisplayDevice> display;
    std::unique_ptr<Direct3DDevice> device3D;  // null: 3D mode cannot start
    std::unique_ptr<SystemCursors> cursors;
};

}  // namespace platform
