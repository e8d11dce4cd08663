#pragma once
// An image whose pixels can live in a display surface, so that the display can copy it whole and
// the software loops of this room can write straight into display-format pixels. The picture can
// be held as the memory image's forms (bits, palette, premultiplied words, texture) and in the
// surface; the rules below keep exactly one of them authoritative at any time:
// - no surface: the memory forms hold it; a surface is built from them on demand;
// - surface and bits: both hold the same picture (right after building, after reading back);
// - surface only: after a software draw into the surface (the memory forms are dropped);
// - a memory-image draw changes the bits and drops the surface without reading it back.
// Every drawing operation asks first whether this image is the frame the display draws with its
// 3D device, then takes the software loops on the locked surface, else the memory image's own.

#include "framework/image/memory_image.h"

#include "platform/display_surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tulo {

class DDInterface;

// What a lock of the surface gives the software loops: the first pixel, the signed pitch in
// bytes, the size and the layout of the locked surface.
struct SurfaceLock {
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
};

class DDImage : public MemoryImage {
public:
    // Joins the display's set of surface images (and the application's image set) for its life.
    explicit DDImage(DDInterface* display);
    DDImage(const DDImage&) = delete;
    DDImage& operator=(const DDImage&) = delete;
    // Releases the surface without reading it back.
    ~DDImage() override;

    // Whether the image is the frame that the display draws with its 3D device: such an image is
    // drawn by the 3D device alone and never locked.
    [[nodiscard]] bool IsDirect3DTarget() const override;
    // While the image is the frame its display's device draws: the device writes only the pixels
    // inside the rectangles, each as it would without them (none: all of them). False, changing
    // nothing, when the image is no such frame or its device cannot.
    bool SetDeviceScissor(const std::vector<Rect>& rects);
    // Whether a blit of src into this frame may be copied into its pixels around the device.
    [[nodiscard]] static bool MayCopyAroundDevice(const Image* src);

    // --- drawing (the dispatch of each operation to the 3D device, the software loops on the
    // locked surface or the memory image) ---
    bool FillPolygon(const Point* vertices, int count, const Rect* clip, const Color& color, DrawMode drawMode, int offsetX,
                     int offsetY, int unused) override;
    void FillRect(const Rect& rect, const Color& color, DrawMode drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode) override;
    void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode) override;
    void FillSpansWeighted(const Span* spans, int count, const Color& color, DrawMode drawMode,
                           const std::uint8_t* coverage, int originX, int originY, int pitch, int unused) override;
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode) override;
    void BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   DrawMode drawMode) override;
    void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                     DrawMode drawMode, double angle, float centerX, float centerY) override;
    void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                       DrawMode drawMode, bool quick) override;
    void BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                    DrawMode drawMode, const Rect& srcRect, bool bilinear) override;
    void DrawTrianglesTex(Image* src, const TriVertex* triangles, int count, const Rect& clip, const Color& color,
                          DrawMode drawMode, float offsetX, float offsetY, bool bilinear) override;
    void BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode) override;
    void BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, DrawMode drawMode, bool quick) override;

    // --- storage of the pixels ---
    // Built from a surface holding the only picture when needed; null when no surface can be
    // read (a hardware-only or unlockable surface) and nothing else holds the pixels.
    std::uint32_t* GetBits() override;
    std::uint32_t* GetNativeAlpha(const NativePixelFormat* format) override;
    std::uint8_t* GetRLAlpha() override;
    std::uint8_t* GetRLAdditive(const NativePixelFormat* format) override;
    void DiscardBits() override;
    // The release pass: caches, texture and surface go (an adopted surface stays).
    void DropCachesAndTexture() override;
    // The commit pass: the memory options again, then the surface when the image wants one.
    void ReapplyMemoryOptions() override;
    // Bits changed by memory-image code: the surface is dropped without reading it back.
    void MarkBitsChanged() override;
    // Recomputed only while there is no surface: the flags of an image in a surface stay those
    // of the pixels it was built from.
    void UpdateAlphaFlags() override;
    // The purge pass before the display is re-created: caches and surface go, the pixels are
    // read back first (an adopted surface stays).
    void DropDisplayFormatCaches() override;
    void SetSize(int width, int height) override;
    bool Palletize() override;

    // Adopts a surface made by the display (its frame, the cursor areas, a captured screen): the
    // image takes the surface's size, and the surface is never built, read back or dropped by the
    // storage operations. Used once, on a fresh image.
    void SetSurface(std::shared_ptr<platform::Surface> surface);
    // The surface, built from the pixels when there is none; null when it cannot be built.
    [[nodiscard]] platform::Surface* GetSurface();
    [[nodiscard]] platform::Surface* PeekSurface() const { return mSurface.get(); }
    // Builds the surface from the memory forms: transparent pixels get a colour key that no
    // visible pixel has. False (and nothing kept) when the image has partly transparent pixels
    // or the surface cannot be made or filled.
    bool BuildSurface();
    // Gives the surface up, reading it back first when it holds the only picture. False (and the
    // surface kept) when that read-back fails, so the picture is not lost.
    bool DropSurface();
    // Frees every memory form after a software draw into the surface.
    void DropMemoryData();
    void SetUseVideoMemory(bool videoMemory);

    // The counted lock: the surface is locked once for the outermost pair. False on the 3D
    // target, without a surface, or when the surface refuses. Unlock only after a lock.
    bool LockSurface();
    bool UnlockSurface();
    // While locked: the surface's pixels (bits null when a copy broke the lock: draw nothing).
    [[nodiscard]] const SurfaceLock& LockedSurface() const { return mLock; }
    [[nodiscard]] DDInterface* GetDisplay() const { return mDisplay; }

    // --- the software loops (the dispatch calls them on the locked surface; each clips to the
    // surface and the source, and returns whether it reached the pixels) ---
    bool FillRectNormal(const Rect& rect, const Color& color);
    bool FillRectAdditive(const Rect& rect, const Color& color);
    bool DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    bool DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    bool DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    bool FillSpansWeightedSoftware(const Span* spans, int count, const Color& color, const std::uint8_t* coverage,
                                   int originX, int originY, int pitch);
    bool BlitNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    bool BlitAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    // Each destination channel times the source's: the level lighting draws in this mode.
    bool BlitMultiply(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    bool BlitMirroredNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    bool BlitMirroredAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color);

    DDInterface* mDisplay = nullptr;        // not owned
    std::shared_ptr<platform::Surface> mSurface;
    bool mSurfaceSupplied = false;          // adopted from the display (SetSurface)
    bool mNoLock = false;                   // never locked for software drawing nor read back
    bool mVideoMemory = false;              // a built surface goes to video memory
    bool mWantsSurface = false;             // the pixels are wanted in a surface
    int mLockCount = 0;

private:
    // A copy between surfaces by the display device (the DirectDraw copy of opaque or colour-keyed
    // images), with the lock released around it.
    void SurfaceCopy(DDImage* source, const platform::SurfaceRect& dest, const platform::SurfaceRect& src);
    // The software road of the rotated blit and of the stretches.
    bool BlitRotatedSoftware(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                             DrawMode drawMode, double angle, float centerX, float centerY);
    bool StretchNearest(Image* src, const Rect& destArea, const RectD& srcArea, const Color& color, DrawMode drawMode,
                        bool mirrored);
    // The rasteriser into the locked surface (matrix and triangle draws).
    template <class Draw>
    void RasterizeIntoSurface(Draw draw);
    // The surface-draw test: no transparent or partly transparent pixels, and the display is not
    // drawing with its 3D device.
    [[nodiscard]] bool PassesSurfaceDrawTest() const;
    [[nodiscard]] bool IsCursorArea() const;
    bool ReadSurfaceBack();

    SurfaceLock mLock;
    bool mLockBroken = false;
};

}  // namespace Tulo
