#pragma once
// What the display asks of the application that owns it: the window's size and settings, the
// services, the 3D test's limits and the demo that records its outcome, the memory images' host
// and the surface images it draws through. The display sits below the application; the
// application implements this face (app/app_display_host.h) and hands it to the display.

#include "framework/util/fraction.h"
#include "platform/services.h"
#include "platform/platform_fwd.h"

#include <cstdint>
#include <string>

namespace Tulo {

class DisplayImages;
class ImageHost;

class DisplayHost {
public:
    virtual ~DisplayHost() = default;

    [[nodiscard]] virtual platform::Services& Services() = 0;

    // The main window: its client size (pixels), the full-screen colour depth (bits), the
    // aspect-ratio correction, whether it is minimised, and whether a box of the system is up.
    [[nodiscard]] virtual std::int32_t WindowWidth() const = 0;
    [[nodiscard]] virtual std::int32_t WindowHeight() const = 0;
    [[nodiscard]] virtual std::int32_t ColorDepth() const = 0;
    [[nodiscard]] virtual const Fraction& AspectRatio() const = 0;
    [[nodiscard]] virtual bool SizeMinimized() const = 0;
    [[nodiscard]] virtual bool InSystemPopup() const = 0;

    // Presenting: page flips and waiting for the vertical blank.
    [[nodiscard]] virtual bool PageFlip() const = 0;
    [[nodiscard]] virtual bool WaitForVSync() const = 0;
    [[nodiscard]] virtual bool SoftVSyncWait() const = 0;
    // The refresh rate could not be measured or lies outside 60..100 Hz.
    virtual void MarkVSyncBroken() = 0;

    // The 3D acceptance test: whether it runs, whether it decides, and its video-memory limits (MB).
    [[nodiscard]] virtual bool Test3D() const = 0;
    [[nodiscard]] virtual bool Auto3D() const = 0;
    [[nodiscard]] virtual std::int32_t MinVideoMemory() const = 0;
    [[nodiscard]] virtual std::int32_t RecommendedVideoMemory() const = 0;
    // The test's stored outcome (null: nowhere to store it), and the demo that records it or plays it back.
    [[nodiscard]] virtual platform::RegistryStore* Registry() = 0;
    [[nodiscard]] virtual bool PlayingDemo() const = 0;
    virtual void SyncDemoText(std::string& text) = 0;
    virtual void SyncDemoFlag(bool& flag) = 0;
    // Stores a text under the application's settings.
    virtual void WriteRegText(const std::string& name, const std::string& text) = 0;

    // The memory images' host, and the surface images the display makes and draws through.
    [[nodiscard]] virtual ImageHost& Images() = 0;
    [[nodiscard]] virtual DisplayImages& SurfaceImages() = 0;
};

}  // namespace Tulo
