// The application's answers to what its display asks (display/display_host.h).
#include "framework/display/display_host.h"

#include "framework/app/tulo_app_base.h"

namespace Tulo {

platform::Services& AppServices(TuloAppBase& app) { return app.Services(); }

std::int32_t AppWindowWidth(const TuloAppBase& app) { return app.mWidth; }
std::int32_t AppWindowHeight(const TuloAppBase& app) { return app.mHeight; }
std::int32_t AppColorDepth(const TuloAppBase& app) { return app.mColorDepth; }
const Fraction& AppAspectRatio(const TuloAppBase& app) { return app.mAspectRatio; }
bool AppSizeMinimized(const TuloAppBase& app) { return app.mSizeMinimized; }
bool AppInSystemPopup(const TuloAppBase& app) { return app.mInSystemPopup; }

bool AppPageFlip(const TuloAppBase& app) { return app.mPageFlip; }
bool AppWaitForVSync(const TuloAppBase& app) { return app.mWaitForVSync; }
bool AppSoftVSyncWait(const TuloAppBase& app) { return app.mSoftVSyncWait; }
void MarkAppVSyncBroken(TuloAppBase& app) { app.mVSyncBroken = true; }

bool AppTest3D(const TuloAppBase& app) { return app.mTest3D; }
bool AppAuto3D(const TuloAppBase& app) { return app.mAuto3D; }
std::int32_t AppMinVideoMemory(const TuloAppBase& app) { return app.mMinVideoMemory; }
std::int32_t AppRecommendedVideoMemory(const TuloAppBase& app) { return app.mRecommendedVideoMemory; }
platform::RegistryStore* AppRegistry(TuloAppBase& app) { return app.Registry(); }
bool AppPlayingDemo(const TuloAppBase& app) { return app.mPlayingDemo; }
void SyncAppDemoText(TuloAppBase& app, std::string& text) { app.SyncDemoText(text); }
void SyncAppDemoFlag(TuloAppBase& app, bool& flag) { app.SyncDemoFlag(flag); }

void WriteRunningAppRegText(const std::string& name, const std::string& text)
{
    if (gTuloAppBase)
        gTuloAppBase->WriteRegText(name, text);
}

ImageHost* AppImageHost(TuloAppBase* app) { return app; }
DDInterface* RunningAppDisplay() { return gTuloAppBase != nullptr ? gTuloAppBase->mDisplay.get() : nullptr; }

}  // namespace Tulo
