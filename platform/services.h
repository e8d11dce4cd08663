#pragma once
// The device services one run of the program uses, built once by the entry point (SDL2 or
// headless back-end) and passed by reference to the application object.

#include "platform/clock.h"
#include "platform/window_system.h"

#include <memory>

namespace platform {

struct Services {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<WindowSystem> windows;
};

}  // namespace platform
