#pragma once
// The screen saver of the display SDL2 runs on: whether SDL leaves it enabled, and on X11 its
// timeout, whether it shows and the user's idle time (the X screen-saver extension). The X11
// libraries are opened at run time, as SDL2 opens them: without them nothing is known.

#include "platform/window_system.h"

#include <memory>
#include <optional>

namespace platform {

class SdlScreenSaver {
public:
    SdlScreenSaver();
    ~SdlScreenSaver();
    SdlScreenSaver(const SdlScreenSaver&) = delete;
    SdlScreenSaver& operator=(const SdlScreenSaver&) = delete;

    // Nothing where the display is not X11 or its libraries are missing.
    [[nodiscard]] std::optional<ScreenSaverState> state();

private:
    struct X11;
    std::unique_ptr<X11> m_x11;
    bool m_tried = false;
};

}  // namespace platform
