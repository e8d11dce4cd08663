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
bool AppDisplayHost::InSystemPopup() const { return mApp.Dialogs().mInSystemPopup; }

bool AppDisplayHost::PageFlip() const { return mApp.DisplayModes().mPageFlip; }
bool AppDisplayHost::WaitForVSync() const { return mApp.Timing().mWaitForVSync; }
bool AppDisplayHost::SoftVSyncWait() const { return mApp.Timing().mSoftVSyncWait; }
void AppDisplayHost::MarkVSyncBroken() { mApp.Timing().mVSyncBroken = true; }

bool AppDisplayHost::Test3D() const { return mApp.DisplayModes().mTest3D; }
bool AppDisplayHost::Auto3D() const { return mApp.DisplayModes().mAuto3D; }
std::int32_t AppDisplayHost::MinVideoMemory() const { return mApp.DisplayModes().mMinVideoMemory; }
std::int32_t AppDisplayHost::RecommendedVideoMemory() const { return mApp.DisplayModes().mRecommendedVideoMemory; }
platform::RegistryStore* AppDisplayHost::Registry() { return mApp.Settings().Registry(); }
bool AppDisplayHost::PlayingDemo() const { return mApp.Demo().mPlayingDemo; }
void AppDisplayHost::SyncDemoText(std::string& text) { mApp.Demo().SyncDemoText(text); }
void AppDisplayHost::SyncDemoFlag(bool& flag) { mApp.Demo().SyncDemoFlag(flag); }

void AppDisplayHost::WriteRegText(const std::string& name, const std::string& text)
{
    mApp.Settings().WriteRegText(name, text);
}

ImageHost& AppDisplayHost::Images() { return mApp.Images(); }
DisplayImages& AppDisplayHost::SurfaceImages() { return SurfaceDisplayImages(); }

}  // namespace Tulo
