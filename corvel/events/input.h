#pragma once
// The screen system's memory of the input devices: where the cursor is (screen coordinates,
// after the window-to-screen mapping) and which keys are down, by Windows virtual-key code.
// Controls read it through the events, and, while an input is being handed out, when the device
// reported it.

#include "base/math/point2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace kovra::corvel {

class Input {
public:
    Input();
    virtual ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // (0, 0) before the first mouse move.
    [[nodiscard]] math::Point2i position() const;
    void set_position(math::Point2i position);
    // Codes outside the table (256 keys) are ignored.
    void set_key_down(std::uint32_t virtual_key, bool down);
    [[nodiscard]] bool is_key_down(std::uint32_t virtual_key) const;
    // The left or the right mouse button is down (kept as the system keeps them, with the keys).
    [[nodiscard]] bool mouse_button_held() const;
    // The back-end's time of the input being handed out to the controls, in milliseconds on its
    // own clock; none between inputs, or when the back-end did not say.
    [[nodiscard]] std::optional<std::uint32_t> event_time_ms() const;
    void set_event_time_ms(std::optional<std::uint32_t> time_ms);

private:
    struct State {
        math::Point2i position;
        std::array<std::uint8_t, 256> keys{};
        std::optional<std::uint32_t> event_time_ms;
    };
    std::unique_ptr<State> m;
};

}  // namespace kovra::corvel
