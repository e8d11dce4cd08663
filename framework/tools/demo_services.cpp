/*
 * Builds the set of services a demo runs on and hides from callers which back-end was chosen.
 * After construction exactly one of mReal and mFake is set, and the other methods branch on that.
 * Scripted input goes straight to the headless windows, or through a wrapper put around the real
 * ones.
 */
#include "framework/tools/demo_services.h"

#include "framework/tools/scripted_window_system.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/sdl/sdl_display_services.h"
#include "platform/sdl/sdl_window_system.h"

namespace Tulo {

DemoServices::DemoServices(bool headless)
{
    if (!headless)
        mReal = platform::make_sdl_services();
    if (!mReal)
        mFake = std::make_unique<platform::HeadlessServices>();
    // This must run before the wrapping below, so that the display is given the real window
    // system. Moving the pointer into the wrapper doesn't move the object it points to.
    mDisplay = mReal ? platform::make_sdl_display_services(*mReal->windows)
                     : platform::make_headless_display_services(mFake->windows, mFake->clock);
    // The display keeps the real windows; everyone else asks through the script.
    if (mReal) {
        auto scripted = std::make_unique<ScriptedWindowSystem>(std::move(mReal->windows), *mReal->clock);
        // A plain pointer kept for scripting, while mReal->windows owns the wrapper. It stays null
        // when headless.
        mScripted = scripted.get();
        mReal->windows = std::move(scripted);
    }
}

DemoServices::~DemoServices() = default;

platform::Services& DemoServices::Services()
{
    return mReal ? *mReal : mFake->services;
}

platform::HeadlessWindowSystem* DemoServices::HeadlessWindows() const
{
    return mFake ? &mFake->windows : nullptr;
}

platform::HeadlessAudio* DemoServices::HeadlessSound() const
{
    return mFake ? &mFake->audio : nullptr;
}

void DemoServices::Script(const platform::InputEvent& input, std::uint32_t at)
{
    if (mFake)
        mFake->windows.script(input, at);
    else
        mScripted->script(input, at);
}

std::uint32_t DemoServices::ScriptNow() const
{
    return mFake ? mFake->clock.now_ms() : mScripted->script_now();
}

}  // namespace Tulo
