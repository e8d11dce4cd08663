#pragma once
// What the display asks of the application that owns it: the window's size and settings, the
// services, the 3D test's limits and the demo that records its outcome. The display sits below
// the application and knows it by name only; the application answers (app/display_host.cpp).

#include "framework/util/fraction.h"
#include "platform/services.h"

#include <cstdint>
#include <string>

namespace platform {
class RegistryStore;
}  // namespace platform

namespace Tulo {

class ImageHost;
class TuloAppBase;

[[nodiscard]] platform::Services& AppServices(TuloAppBase& app);

[[nodiscard]] std::int32_t AppWindowWidth(const TuloAppBase& app);
[[nodiscard]] std::int32_t AppWindowHeight(const TuloAppBase& app);
[[nodiscard]] std::int32_t AppColorDepth(const TuloAppBase& app);
[[nodiscard]] const Fraction& AppAspectRatio(const TuloAppBase& app);
[[nodiscard]] bool AppSizeMinimized(const TuloAppBase& app);
[[nodiscard]] bool AppInSystemPopup(const TuloAppBase& app);

// Presenting: page flips and waiting for the vertical blank.
[[nodiscard]] bool AppPageFlip(const TuloAppBase& app);
[[nodiscard]] bool AppWaitForVSync(const TuloAppBase& app);
[[nodiscard]] bool AppSoftVSyncWait(const TuloAppBase& app);
// The refresh rate could not be measured or lies outside 60..100 Hz.
void MarkAppVSyncBroken(TuloAppBase& app);

// The 3D acceptance test: whether it runs, whether it decides, and its video-memory limits (MB).
[[nodiscard]] bool AppTest3D(const TuloAppBase& app);
[[nodiscard]] bool AppAuto3D(const TuloAppBase& app);
[[nodiscard]] std::int32_t AppMinVideoMemory(const TuloAppBase& app);
[[nodiscard]] std::int32_t AppRecommendedVideoMemory(const TuloAppBase& app);
// The test's stored outcome, and the demo that records it or plays it back.
[[nodiscard]] platform::RegistryStore* AppRegistry(TuloAppBase& app);
[[nodiscard]] bool AppPlayingDemo(const TuloAppBase& app);
void SyncAppDemoText(TuloAppBase& app, std::string& text);
void SyncAppDemoFlag(TuloAppBase& app, bool& flag);
// Stores a text under the application's settings.
void WriteAppRegText(TuloAppBase& app, const std::string& name, const std::string& text);

// The application as the memory images' host.
[[nodiscard]] ImageHost* AppImageHost(TuloAppBase* app);

}  // namespace Tulo
