#pragma once
// A window message handed to a screen system as the program hands it on: made into its input
// event by the framework's window procedure first.

#include "corvel/screens/corvel_screen_system.h"

#include "framework/input/input_event.h"

#include <cstdint>

namespace kovra::corvel::testing {

inline void send_window_message(ScreenSystem& system, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    if (const auto input = Tulo::InputEventFromMessage({platform::no_window, message, wparam, lparam}))
        system.on_input(*input);
}

}  // namespace kovra::corvel::testing
