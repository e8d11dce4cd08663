#pragma once
// The idle pause: a windowed application stops updating and drawing once the user has left it
// alone about as long as the screen-saver timeout, so the system's screen saver can start, and
// resumes when the user is back. The system's screen-saver settings come from a query the
// application supplies (by default none: no pause); the application asks its window system.

#include "platform/window_system.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Tulo {

struct ScreenSaverSettings {
    std::int32_t timeoutSeconds = 0;
    bool enabled = false;
    std::optional<bool> running;              // unknown when the system cannot say
    std::optional<std::uint32_t> lastInput;   // the system's last-input time, when it offers one
};

// What the window system says (nothing: no screen saver known), with the user's idle time made
// a last-input time on the application's clock, which reads now.
[[nodiscard]] ScreenSaverSettings ScreenSaverSettingsOf(const std::optional<platform::ScreenSaverState>& state,
                                                       std::uint32_t now);

class IdlePause {
public:
    using Query = std::function<ScreenSaverSettings()>;

    explicit IdlePause(Query query = {}) : mQuery(std::move(query)) {}

    // Once a second at most (the caller's pace). The timeout and the enabled switch are read
    // again every 10 s, the last-input time and whether the screen saver runs at every check.
    // lastInputTime may be moved back to the system's last-input time. True when the pause just
    // ended (everything needs a redraw).
    bool Check(std::uint32_t now, std::uint32_t& lastInputTime);

    [[nodiscard]] bool IsIdle() const { return mIdle; }
    [[nodiscard]] std::int32_t ThresholdMs() const { return mThresholdMs; }

private:
    Query mQuery;
    bool mIdle = false;
    std::int32_t mThresholdMs = 60000;
    bool mScreenSaverActive = true;
    bool mSettingsRead = false;
    std::uint32_t mLastSettingsRead = 0;
};

}  // namespace Tulo
