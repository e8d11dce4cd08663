#pragma once
// The 3D acceptance test: before the display draws with its 3D device, five small scenes are drawn
// into a 100 x 100 off-screen target with the blend settings the game uses (alpha, additive,
// alpha-add, alpha modulated by the vertex colour, and clipping at the target's edges), read back
// and compared with the colours they must give. The outcome is a failure reason (3D must not be
// used) and a warning (3D works but is doubtful); results are kept per user under "Test3D" and
// reused while they still apply, and a demo carries the outcome of the run it recorded.
//
// The device here is the program's own 3D device: it identifies itself by a description and by
// the program file as its driver; it reports no video memory figure, so no video memory check
// is made.

#include "platform/display_3d_device.h"
#include "platform/display_device.h"
#include "platform/platform_fwd.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace Tulo {

class DisplayHost;

// The read-back copy of the render target, ARGB.
class D3DTestImage {
public:
    virtual ~D3DTestImage() = default;
    // Frees the old pixels; allocates width x height when both are above 0.
    void Create(int width, int height);
    void Free();
    [[nodiscard]] std::uint32_t* Pixels() { return mPixels.get(); }
    [[nodiscard]] std::uint32_t At(int x, int y) const { return mPixels[static_cast<std::size_t>(y) * mWidth + x]; }
    [[nodiscard]] int GetWidth() const { return mWidth; }
    [[nodiscard]] int GetHeight() const { return mHeight; }

private:
    std::unique_ptr<std::uint32_t[]> mPixels;
    int mWidth = 0;
    int mHeight = 0;
};

class D3DTester {
public:
    class TestException : public std::exception {
    public:
        explicit TestException(std::string message) : mMessage(std::move(message)) {}
        [[nodiscard]] const char* what() const noexcept override { return mMessage.c_str(); }

    private:
        std::string mMessage;
    };

    static constexpr int kVersion = 2;
    static constexpr int kTargetSize = 100;
    static constexpr int kTextureSize = 64;

    D3DTester() = default;
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    void SetVideoMemoryThresholds(int minimumMB, int recommendedMB);
    // Runs the test (or reuses a stored result, or takes the recorded one while a demo plays);
    // afterwards mFailureReason, mWarning and mFirstRun hold the outcome.
    void RunTest(DisplayHost& app, platform::DisplayDevice* display, platform::Direct3DDevice* device);

    // Whether a card is fit for 3D by the list files "vhwb.dat" (refused) and "vhw.dat" (accepted)
    // in the current folder, else by the driver's year and the maker's name.
    [[nodiscard]] bool IsCardSupported(const std::string& description) const;

    std::string mFailureReason;
    std::string mWarning;
    bool mFirstRun = false;
    int mDriverYear = 0;
    std::string mDescription;
    std::string mDriver;
    std::array<std::uint8_t, 16> mDeviceGuid{};
    D3DTestImage mImage;

private:
    bool Setup(DisplayHost& app, platform::DisplayDevice* display, platform::Direct3DDevice* device);
    bool ReadStoredResult();
    void WriteResult();
    void ReleaseDevice();
    bool RunRenderTests();
    struct Pattern;
    // Clears the target, draws with the blend and reads the target back; false (with the
    // failure reason) when the device refused.
    bool DrawScene(platform::BlendFactor source, platform::BlendFactor dest, const std::function<void()>& draw);
    bool RenderTest(const Pattern& pattern);
    bool ClipTest();
    void Fill(std::uint32_t argb);
    void FillStripes();
    void DrawImageQuads(int x, int y, std::uint32_t vertexColour);
    void CopyTargetToImage();
    static void CheckResult(platform::HResult hr, const char* what);

    platform::Direct3DDevice* mDevice = nullptr;
    platform::RegistryStore* mRegistry = nullptr;  // null: results neither reused nor stored
    std::shared_ptr<platform::Surface> mTarget;
    std::shared_ptr<platform::Surface> mTexture1;
    std::shared_ptr<platform::Surface> mTexture2;
    int mTextureKind = 0;
    std::array<std::uint32_t, kTextureSize * kTextureSize> mPattern{};  // the 64 x 64 test image
    int mMinimumVideoMemory = 0;
    int mRecommendedVideoMemory = 0;
    bool mWriteResults = false;
};

}  // namespace Tulo
