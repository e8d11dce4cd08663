#pragma once
// The device services one run of the program uses, built once by the entry point (SDL2 or
// headless back-end) and passed by reference to the application object.

#include "platform/audio_system.h"
#include "platform/clock.h"
#include "platform/window_system.h"

#include <memory>

namespace platform {

struct Services {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<WindowSystem> windows;
    std::unique_ptr<AudioSystem> audio;  // null: the run has no sound at all
};

}  // namespace platform
