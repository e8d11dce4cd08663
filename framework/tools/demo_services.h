#pragma once
// The services a demo program runs on: an SDL2 window, or, headless (or when no window can
// open), the headless back-end, whose windows replay scripted input on a virtual clock. Either
// takes scripted input: the window's from the steady clock, counted from its first message.

#include "platform/display_services.h"
#include "platform/services.h"
#include "platform/window_system.h"
#include "platform/platform_fwd.h"

#include <cstdint>
#include <memory>

namespace Tulo {

class ScriptedWindowSystem;

class DemoServices {
public:
    explicit DemoServices(bool headless);
    ~DemoServices();
    DemoServices(const DemoServices&) = delete;
    DemoServices& operator=(const DemoServices&) = delete;

    [[nodiscard]] platform::Services& Services();
    [[nodiscard]] platform::DisplayServices* Display() const { return mDisplay.get(); }
    // Null with a real window.
    [[nodiscard]] platform::HeadlessWindowSystem* HeadlessWindows() const;
    // What the sound output mixed, headless; null with a real window.
    [[nodiscard]] platform::HeadlessAudio* HeadlessSound() const;
    // The event reaches the windows at that time: of the virtual clock headless, else that long
    // after the program first asked for input.
    void Script(const platform::InputEvent& input, std::uint32_t at);
    // The time Script counts in, now.
    [[nodiscard]] std::uint32_t ScriptNow() const;

private:
    std::unique_ptr<platform::Services> mReal;
    std::unique_ptr<platform::HeadlessServices> mFake;
    std::unique_ptr<platform::DisplayServices> mDisplay;
    ScriptedWindowSystem* mScripted = nullptr;  // the real services' windows
};

}  // namespace Tulo
