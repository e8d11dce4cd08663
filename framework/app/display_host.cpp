// The application's answers to what its display asks (display/display_host.h).
#include "framework/display/display_host.h"

#include "framework/app/tulo_app_base.h"

namespace Tulo {

// Lets the display read and change application state through free functions, so a caller needs
// their declarations and not the layout of TuloAppBase. They keep no state of their own: each
// forwards to the part of the application that owns the value, at the moment of the call. A
// setting changed by the application is therefore seen at the next question.
platform::Services& AppServices(TuloAppBase& app) { return app.Services(); }

std::int32_t AppWindowWidth(const TuloAppBase& app) { return app.Window().mWidth; }
std::int32_t AppWindowHeight(const TuloAppBase& app) { return app.Window().mHeight; }
std::int32_t AppColorDepth(const TuloAppBase& app) { return app.Window().mColorDepth; }
// Returns a reference into the window's state, not a copy, so it is valid only as long as the
// application object.
const Fraction& AppAspectRatio(const TuloAppBase& app) { return app.Window().mAspectRatio; }
bool AppSizeMinimized(const TuloAppBase& app) { return app.Window().mSizeMinimized; }
bool AppInSystemPopup(const TuloAppBase& app) { return app.Dialogs().mInSystemPopup; }

bool AppPageFlip(const TuloAppBase& app) { return app.DisplayModes().mPageFlip; }
bool AppWaitForVSync(const TuloAppBase& app) { return app.Timing().mWaitForVSync; }
bool AppSoftVSyncWait(const TuloAppBase& app) { return app.Timing().mSoftVSyncWait; }
void MarkAppVSyncBroken(TuloAppBase& app) { app.Timing().mVSyncBroken = true; }

bool AppTest3D(const TuloAppBase& app) { return app.DisplayModes().mTest3D; }
bool AppAuto3D(const TuloAppBase& app) { return app.DisplayModes().mAuto3D; }
std::int32_t AppMinVideoMemory(const TuloAppBase& app) { return app.DisplayModes().mMinVideoMemory; }
std::int32_t AppRecommendedVideoMemory(const TuloAppBase& app) { return app.DisplayModes().mRecommendedVideoMemory; }
platform::RegistryStore* AppRegistry(TuloAppBase& app) { return app.Settings().Registry(); }
bool AppPlayingDemo(const TuloAppBase& app) { return app.Demo().mPlayingDemo; }
// The text is passed on by non-const reference, so the caller should go on with its contents after
// the call.
void SyncAppDemoText(TuloAppBase& app, std::string& text) { app.Demo().SyncDemoText(text); }
void SyncAppDemoFlag(TuloAppBase& app, bool& flag) { app.Demo().SyncDemoFlag(flag); }

void WriteAppRegText(TuloAppBase& app, const std::string& name, const std::string& text)
{
    app.Settings().WriteRegText(name, text);
}

// Takes a pointer, unlike its neighbours, and goes through it unchecked: app must not be null.
ImageHost* AppImageHost(TuloAppBase* app) { return &app->Images(); }

}  // namespace Tulo
