/*
 * Answers the display by forwarding each call to the application part that holds the value,
 * through the single reference to the application. Nothing is cached here, so a window size or 3D
 * setting that changes between two calls shows in the second.
 */
#include "framework/app/app_display_host.h"

#include "framework/app/tulo_app_base.h"
#include "framework/surface/display_images.h"

namespace Tulo {

platform::Services& AppDisplayHost::Services() { return mApp.Services(); }

std::int32_t AppDisplayHost::WindowWidth() const { return mApp.Window().Width(); }
std::int32_t AppDisplayHost::WindowHeight() const { return mApp.Window().Height(); }
std::int32_t AppDisplayHost::ColorDepth() const { return mApp.Window().ColorDepth(); }
const Fraction& AppDisplayHost::AspectRatio() const { return mApp.Window().AspectRatio(); }
bool AppDisplayHost::SizeMinimized() const { return mApp.Window().SizeMinimized(); }
// Kept by the dialogs, not the window: a flag the application sets around its own modal boxes.
bool AppDisplayHost::InSystemPopup() const { return mApp.Dialogs().InSystemPopup(); }

bool AppDisplayHost::PageFlip() const { return mApp.DisplayModes().PageFlip(); }
bool AppDisplayHost::WaitForVSync() const { return mApp.Timing().WaitForVSync(); }
bool AppDisplayHost::SoftVSyncWait() const { return mApp.Timing().SoftVSyncWait(); }
void AppDisplayHost::MarkVSyncBroken() { mApp.Timing().MarkVSyncBroken(); }

// Separate from Auto3D: with Test3D true and Auto3D false the test runs but does not decide on 3D
// mode.
bool AppDisplayHost::Test3D() const { return mApp.DisplayModes().Test3D(); }
bool AppDisplayHost::Auto3D() const { return mApp.DisplayModes().Auto3D(); }
// In megabytes, as is the recommended amount; they start at 6 and 14.
std::int32_t AppDisplayHost::MinVideoMemory() const { return mApp.DisplayModes().MinVideoMemory(); }
std::int32_t AppDisplayHost::RecommendedVideoMemory() const { return mApp.DisplayModes().RecommendedVideoMemory(); }
platform::RegistryStore* AppDisplayHost::Registry() { return mApp.Settings().Registry(); }
bool AppDisplayHost::PlayingDemo() const { return mApp.Demo().PlayingDemo(); }
void AppDisplayHost::SyncDemoText(std::string& text) { mApp.Demo().SyncDemoText(text); }
void AppDisplayHost::SyncDemoFlag(bool& flag) { mApp.Demo().SyncDemoFlag(flag); }

void AppDisplayHost::WriteRegText(const std::string& name, const std::string& text)
{
    mApp.Settings().WriteRegText(name, text);
}

ImageHost& AppDisplayHost::Images() { return mApp.Images(); }
// Takes nothing from mApp, unlike the other answers, so it cannot depend on which application
// asks.
DisplayImages& AppDisplayHost::SurfaceImages() { return SurfaceDisplayImages(); }

}  // namespace Tulo
