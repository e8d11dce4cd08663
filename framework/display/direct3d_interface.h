#pragma once
// The Direct3D half of the display: in 3D mode it opens the 3D device on the display's draw
// surface, keeps its render states, turns memory images into textures on demand and draws
// with them. A Direct3D failure is kept in one process-wide error text, which the application
// of the display opened last also stores; a non-empty text at the end of a frame makes the
// display leave 3D mode.

#include "framework/image/color.h"
#include "framework/image/draw_mode.h"
#include "framework/image/image_textures.h"
#include "framework/image/matrix3.h"
#include "framework/image/rect.h"
#include "platform/display_3d_device.h"

#include <set>
#include <string>
#include <vector>

namespace Tulo {

namespace testing { struct DisplayAccess; }

class DDInterface;
class MemoryImage;
struct TriVertex;

// Limits of the open device, shared by every texture set.
struct D3DLimits {
    int minTextureWidth = 64;
    int minTextureHeight = 64;
    int maxTextureWidth = 64;
    int maxTextureHeight = 64;
    int maxTextureAspectRatio = 1;
    int supportedFormats = 0;  // bit set of platform::TextureFormatKind
    bool linearFilter = false;
    bool renderTargetFailed = false;
};
[[nodiscard]] D3DLimits& GetD3DLimits();
[[nodiscard]] const std::string& GetD3DErrorText();
void ClearD3DErrorText();
// False for a success; otherwise keeps "what: NAME" as the Direct3D error text (and stores it as
// the application's "Test3D\RuntimeError") and returns true.
bool CheckD3DError(platform::HResult hr, const char* what);
void SetLinearFilter(platform::Direct3DDevice* device, bool linear);

class D3DInterface final : public ImageTextureOwner {
public:
    // The device stands where the system's Direct3D would; null: 3D cannot start.
    explicit D3DInterface(platform::Direct3DDevice* device) : mDevice(device) {}
    ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    bool InitFromDDInterface(DDInterface* display);
    bool InitD3D();
    void SetupViewport();
    // Opens the frame's scene and sets the render states; false: draw nothing.
    bool PreDraw();
    void Flush();
    void Cleanup();
    bool CreateImageTexture(MemoryImage* image);
    bool RecoverBits(MemoryImage* image);
    void RemoveImage(MemoryImage* image) override;

    void SetBlendMode(DrawMode drawMode);
    void Blt(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, DrawMode drawMode, bool linear);
    void BltClipF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip, const Color& color, DrawMode drawMode);
    void BltMirror(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, DrawMode drawMode, bool linear);
    void StretchBlt(MemoryImage* image, const Rect& destRect, const Rect& srcRect, const Rect* clip, const Color& color, DrawMode drawMode,
                    bool fastStretch, bool mirror);
    void BltRotated(MemoryImage* image, float x, float y, const Rect* clip, const Color& color, DrawMode drawMode, double angle,
                    float centreX, float centreY, const Rect& srcRect);
    void BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, DrawMode drawMode, const Rect& srcRect,
                        const Matrix3& transform, bool linear, float x, float y, bool centre);
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode);
    void FillRect(const Rect& rect, const Color& color, DrawMode drawMode);
    // points holds count (x, y) pairs.
    void FillPoly(const int* points, int count, const Rect* clip, const Color& color, DrawMode drawMode, int tx, int ty);
    void DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, DrawMode drawMode, MemoryImage* image, float tx,
                          float ty, bool linear);

    // Lays the light over the scene kept in `scene` into the frame, the surface the device draws,
    // within the rectangles, in one pass per row: what copying the scene there and drawing the
    // light over it (untinted, unscaled, from the corner, in the multiplying mode) writes. Only for
    // the software device drawing into plain 32-bit pixels from the light's own pixels; false,
    // with nothing drawn, otherwise.
    bool MultiplyOverScene(platform::Surface& frame, MemoryImage& light, const platform::Surface& scene,
                           const std::vector<Rect>& rects);
    [[nodiscard]] platform::Direct3DDevice* GetDevice() const { return mDevice; }
    // Keeps a Direct3D failure as the "Test3D\RuntimeError" text of the display's application.
    void StoreRuntimeError(const std::string& text) const;

private:
    friend struct testing::DisplayAccess;

    // The display's window, size and draw surface as InitFromDDInterface found them: the device
    // draws into that surface until the display opens it again.
    platform::WindowHandle mWindow = platform::no_window;
    int mWidth = 640;
    int mHeight = 480;
    DDInterface* mDisplay = nullptr;
    std::shared_ptr<platform::Surface> mDrawSurface;
    platform::Direct3DDevice* mDevice;
    bool mDeviceOpen = false;
    platform::Viewport mViewport;
    bool mSceneBegun = false;
    // The images holding textures of this device; Cleanup frees them all.
    std::set<MemoryImage*> mImageSet;

    // The common start of the image operations; false: draw nothing.
    bool StartImageDraw(MemoryImage* image, DrawMode drawMode, bool linear);
};

}  // namespace Tulo
