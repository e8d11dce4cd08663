#pragma once
// The application's answers to what its display asks (display/display_host.h), from its parts:
// the window, the timing, the display modes, the settings, the demo and the images. Owned by
// the application, which hands it to every display it makes.

#include "framework/display/display_host.h"

namespace Tulo {

class TuloAppBase;

class AppDisplayHost final : public DisplayHost {
public:
    explicit AppDisplayHost(TuloAppBase& app) : mApp(app) {}

    platform::Services& Services() override;
    std::int32_t WindowWidth() const override;
    std::int32_t WindowHeight() const override;
    std::int32_t ColorDepth() const override;
    const Fraction& AspectRatio() const override;
    bool SizeMinimized() const override;
    bool InSystemPopup() const override;
    bool PageFlip() const override;
    bool WaitForVSync() const override;
    bool SoftVSyncWait() const override;
    void MarkVSyncBroken() override;
    bool Test3D() const override;
    bool Auto3D() const override;
    std::int32_t MinVideoMemory() const override;
    std::int32_t RecommendedVideoMemory() const override;
    platform::RegistryStore* Registry() override;
    bool PlayingDemo() const override;
    void SyncDemoText(std::string& text) override;
    void SyncDemoFlag(bool& flag) override;
    void WriteRegText(const std::string& name, const std::string& text) override;
    ImageHost& Images() override;
    DisplayImages& SurfaceImages() override;

private:
    TuloAppBase& mApp;
};

}  // namespace Tulo
