#pragma once
// An image whose pixels live in main memory, drawn in software. The pixels are held as 32-bit ARGB
// bits, as a palette with one index byte per pixel, as premultiplied words in the display's format,
// or only in a Direct3D texture; GetBits brings them back to 32-bit. Derived caches (native alpha,
// run lengths of alpha classes and of black pixels) let the surface image's loops skip and blend
// quickly. Every image joins its host's image set for its whole life. A derived image overrides the
// virtual operations it draws differently; internal calls go through the virtual slots.

#include "framework/image/image.h"
#include "framework/image/image_host.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace Tulo {

class ImageTextureOwner;
class TextureData;

// The word written after the last pixel of every bits buffer.
inline constexpr std::uint32_t kBitsGuard = 0x4BEEFADE;

// A bits buffer starts on a cache line (made by UnclearedBits in image_bits.h), so that the rows
// of an image whose width is a multiple of 16 pixels fill whole lines and the blit loops' vectors
// never straddle two.
inline constexpr std::size_t kBitsAlignment = 64;
struct BitsDelete {
    void operator()(std::uint32_t* bits) const { ::operator delete[](bits, std::align_val_t{kBitsAlignment}); }
};
using BitsStore = std::unique_ptr<std::uint32_t[], BitsDelete>;

class MemoryImage : public Image {
public:
    // Bound to the default host.
    MemoryImage();
    explicit MemoryImage(ImageHost* host);
    // Copies the pixels in whatever form they are, and the caches; the copy has no texture.
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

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

    // The pixels premultiplied by their alpha in a display format: 256 words (one per palette
    // entry) for a palettised image, else one per pixel. Built once; kept until the pixels change.
    virtual std::uint32_t* GetNativeAlpha(const NativePixelFormat* format);
    // One byte per pixel: the length of the run of equal alpha class (0, 255, other) from that
    // pixel to the end of the run within its row, capped at 255.
    virtual std::uint8_t* GetRLAlpha();
    // The same over the classes black / not black of the native-alpha words.
    virtual std::uint8_t* GetRLAdditive(const NativePixelFormat* format);
    // Frees the 32-bit bits, keeping the pixels as native alpha (or in the texture in 3D mode).
    virtual void DiscardBits();
    virtual void DropSoftwareCaches();
    virtual void ReleaseTexture();
    virtual void DropCachesAndTexture();
    // Back into the form the owner chose: palettised and/or without bits.
    virtual void ReapplyMemoryOptions();
    // Callers that change pixels through GetBits call this afterwards.
    virtual void MarkBitsChanged();
    // MarkBitsChanged after a drawing that leaves an image known to be opaque throughout opaque
    // when staysOpaque: its alpha flags stay known.
    void MarkOpaqueBitsChanged(bool staysOpaque);
    // MarkBitsChanged after a change of the colours alone, every alpha as it was: the alpha flags
    // stay as they are known.
    void MarkColoursChanged();
    virtual void UpdateAlphaFlags();
    // Every pixel known to have alpha 255 (the flags brought up to date where they can be).
    [[nodiscard]] bool IsKnownOpaque();
    // Rows [top, bottom) of the picture.
    struct RowBand {
        int top = 0;
        int bottom = 0;
    };
    // The longest band of whole rows in which every pixel has alpha 255; empty when there is none
    // or the pixels are held in no form read here (a surface alone). Worked out once for each
    // content version of the picture.
    [[nodiscard]] RowBand OpaqueRows();
    virtual void DropDisplayFormatCaches();
    virtual void ClearToTransparent();
    // Copies width x height pixels in, taking that size.
    virtual void AssignBits(const std::uint32_t* bits, int width, int height, bool updateFlags);
    // Drops the pixels; the next GetBits makes transparent black ones of the new size.
    virtual void SetSize(int width, int height);
    // The 32-bit pixels, made from whatever form holds them (transparent black when none does);
    // followed by the guard word. Never null.
    virtual std::uint32_t* GetBits();
    // Fixes the two alpha flags; they are never recomputed afterwards.
    virtual void ForceAlphaFlags(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    // Converts to a palette; false (and 32-bit form kept) for more than 256 distinct colours.
    virtual bool Palletize();

    // The loops of the blits, also used by the surface image.
    void BlitNormal(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
    void BlitAdditive(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
    // Within the area, this image becomes base with src added over it as BlitAdditive adds it
    // (null: none), all three of one size, in one pass per row while the row is in the cache.
    // Whole, it takes base's alpha flags with its alpha.
    void AddOver(MemoryImage& base, MemoryImage* src, const Rect& area, const Color& color);
    // The whole image becomes what AddOver(base, src, whole, color) lays, but the sum is laid only
    // when the pixels are next read: a reader that takes its rows itself (WaitingSumRow: a light
    // multiplied over a scene) never has it written. Base and src must stay as they are until it
    // is laid; a later call replaces it. Parts of another size, a palettised src or this image as a
    // part are laid at once.
    void AddOverWhenRead(const std::shared_ptr<MemoryImage>& base, const std::shared_ptr<MemoryImage>& src,
                         const Color& color);
    [[nodiscard]] bool HasWaitingSum() const { return mWaitingSum != nullptr; }
    // Pixels that stand for the waiting sum's from (x, y) on, as many as the patch has (a light
    // laid over the sum where it shines); null: none. Goes with the sum; a patch that does not lie
    // inside the image has the sum laid at once instead, and is not laid.
    void PatchWaitingSum(std::shared_ptr<MemoryImage> patch, int x, int y);
    // The waiting sum's count pixels from (x, y) on: base's own, or the sum made into scratch.
    [[nodiscard]] const std::uint32_t* WaitingSumRow(int x, int y, int count, std::uint32_t* scratch) const;
    // Lays the waiting sum into the bits (nothing when none waits).
    void LayWaitingSum();
    // Maps a stretch to the part inside the clip: source area (doubles) and destination area.
    static bool StretchSetup(const Rect& src, const Rect& clip, const Rect& dest, RectD* srcArea, Rect* destArea);
    static bool StretchSetupMirrored(const Rect& src, const Rect& clip, const Rect& dest, RectD* srcArea,
                                     Rect* destArea);
    void StretchQuick(Image* src, const Rect& destArea, const RectD& srcArea, const Color& color, DrawMode drawMode);
    void StretchSmooth(Image* src, const Rect& destArea, const RectD& srcArea, const Color& color, DrawMode drawMode);
    // The destination area of a rotated draw within the clip; false when empty.
    static bool RotatedBlitBounds(float* x, float* y, const Rect& srcRect, const Rect& clip, double angle,
                                  RectD* area, float centerX, float centerY);
    void DrawMatrixQuad(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                        DrawMode drawMode, const Rect& srcRect, bool bilinear, std::uint32_t* bits, int pitch,
                        int format);
    void DrawTriangleList(Image* src, const TriVertex* triangles, int count, const Rect& clip, const Color& color,
                          DrawMode drawMode, float offsetX, float offsetY, bool bilinear, std::uint32_t* bits, int pitch,
                          int format);
    // The rasteriser's destination format: 0x888 when the alpha is known unused, else 0x8888.
    [[nodiscard]] int RasterFormat() const;

    [[nodiscard]] bool IsPalettized() const { return mPaletteColors != nullptr && mPaletteIndices != nullptr; }
    [[nodiscard]] bool HasPixelData() const { return mBits != nullptr || mPaletteIndices != nullptr; }
    [[nodiscard]] ImageHost* GetHost() const { return mApp; }

    // Moves on with every change of the pixels (MarkBitsChanged): a cache made from them (a
    // texture, an integral) is current while the count it kept still matches.
    [[nodiscard]] std::uint32_t GetChangeCount() const { return mChangeCount; }

    BitsStore mBits;  // width x height pixels and the guard word
    TextureData* mTexture = nullptr;  // not owned; made by the Direct3D interface
    ImageTextureOwner* mTextureOwner = nullptr;  // the interface that made mTexture; null without
    std::uint32_t mD3DFlags = 8;
    std::unique_ptr<std::uint32_t[]> mPaletteColors;  // 256 ARGB entries
    std::unique_ptr<std::uint8_t[]> mPaletteIndices;  // one per pixel
    bool mForced = false;
    bool mHasTrans = false;  // some pixel has alpha 0
    bool mHasAlpha = false;  // some pixel has alpha 1..254
    bool mVolatile = false;
    bool mPurgeRequested = false;
    bool mRepalletize = false;
    std::unique_ptr<std::uint32_t[]> mNativeAlpha;
    std::unique_ptr<std::uint8_t[]> mRLAlpha;
    std::unique_ptr<std::uint8_t[]> mRLAdditive;
    bool mFlagsStale = false;
    ImageHost* mApp = nullptr;  // not owned

protected:
    // For a kind of image that drops or replaces its pixels without MarkBitsChanged.
    void CountPixelChange() { ++mChangeCount; }
    // For a change that replaces every pixel: the sum waiting is not laid.
    void ForgetWaitingSum()
    {
        mWaitingSum.reset();
        mSumPatch.reset();
    }

private:
    std::uint32_t mChangeCount = 0;
    struct WaitingSum;
    std::shared_ptr<const WaitingSum> mWaitingSum;
    std::shared_ptr<MemoryImage> mSumPatch;
    int mSumPatchX = 0;
    int mSumPatchY = 0;
    // OpaqueRows as of the content version it was worked out for (0: none).
    std::uint64_t mOpaqueRowsVersion = 0;
    RowBand mOpaqueRows;

    // OpaqueRows worked out from the pixels; false when no form holding them can be read here.
    bool ScanOpaqueRows(RowBand& band);

    [[nodiscard]] std::size_t PixelCount() const;
    [[nodiscard]] const NativePixelFormat& DisplayFormat() const;
    BitsStore NewBits() const;
    void DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    // Horizontal and vertical lines are rectangle fills; false for the others.
    bool DrawStraightLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode);
};

}  // namespace Tulo
