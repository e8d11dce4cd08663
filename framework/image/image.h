#pragma once
// The root of every image: size, file path, the grid of cels, optional animation timing and the
// drawn flag, plus the seventeen drawing operations that a drawing context calls. The base class
// builds only what it can from other operations; a bare Image is a sink that changes nothing.
// To add an image kind, derive and override the operations it can draw.

#include "framework/image/anim_info.h"
#include "framework/image/color.h"
#include "framework/image/draw_mode.h"
#include "framework/image/draw_primitives.h"
#include "framework/image/matrix3.h"
#include "framework/image/rect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tulo {

class Image {
public:
    Image();
    // Copies path, size, cel grid and (deeply) the animation info; the copy has not been drawn.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    // Draw modes (DrawMode), passed unchanged by the drawing context: normal (alpha blend), additive;
    // the Direct3D paths also draw multiply. `unused` is read by no implementation.
    // True when the polygon was drawn; only the display's Direct3D drawing surface fills polygons.
    virtual bool FillPolygon(const Point* vertices, int count, const Rect* clip, const Color& color, DrawMode drawMode,
                             int offsetX, int offsetY, int unused);
    virtual void FillRect(const Rect& rect, const Color& color, DrawMode drawMode);
    // Outlines width + 1 by height + 1 pixels with four FillRect calls.
    virtual void DrawRect(const Rect& rect, const Color& color, DrawMode drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode);
    virtual void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode);
    // One FillRect (x, y, width, 1) per span.
    virtual void FillSpans(const Span* spans, int count, const Color& color, DrawMode drawMode);
    // The coverage of pixel (x, y) is coverage[(y - originY) * pitch + (x - originX)].
    virtual void FillSpansWeighted(const Span* spans, int count, const Color& color, DrawMode drawMode,
                                   const std::uint8_t* coverage, int originX, int originY, int pitch, int unused);
    // The caller has already clipped the source rectangle and position.
    virtual void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode);
    virtual void BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                           DrawMode drawMode);
    // (centerX, centerY) is relative to the source rectangle's top-left corner; angle in radians.
    virtual void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                             DrawMode drawMode, double angle, float centerX, float centerY);
    virtual void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, DrawMode drawMode, bool quick);
    virtual void BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                            DrawMode drawMode, const Rect& srcRect, bool bilinear);
    // `triangles` holds three vertices per triangle.
    virtual void DrawTrianglesTex(Image* src, const TriVertex* triangles, int count, const Rect& clip,
                                  const Color& color, DrawMode drawMode, float offsetX, float offsetY, bool bilinear);
    virtual void BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode);
    virtual void BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                       const Color& color, DrawMode drawMode, bool quick);

    // Whether the image is the frame a display draws with its 3D device (a surface image may
    // be); false for every other image.
    [[nodiscard]] virtual bool IsDirect3DTarget() const { return false; }

    [[nodiscard]] int GetWidth() const { return mWidth; }
    [[nodiscard]] int GetHeight() const { return mHeight; }
    // Cels of an image with no rows or columns count as the whole image.
    [[nodiscard]] int GetCelWidth() const { return mNumCols > 0 ? mWidth / mNumCols : mWidth; }
    [[nodiscard]] int GetCelHeight() const { return mNumRows > 0 ? mHeight / mNumRows : mHeight; }
    // Cel n counts row by row.
    [[nodiscard]] Rect GetCelRect(int n) const;
    [[nodiscard]] Rect GetCelRect(int column, int row) const;
    // Takes the other image's cel grid and a deep copy of its animation info.
    void CopyAttributes(const Image* other);

    // A number no other state of any image had: it changes whenever the pixels may have changed
    // (a drawing into the image, MarkBitsChanged), so a recorded frame can tell whether a picture
    // it drew from still shows the same.
    [[nodiscard]] std::uint64_t GetContentVersion() const { return mContentVersion; }
    void ContentChanged();

    // The file the image was loaded from (the key it is shared and cached under); empty for a
    // made image.
    [[nodiscard]] const std::string& GetFilePath() const { return mFilePath; }
    void SetFilePath(std::string path) { mFilePath = std::move(path); }
    // The cels are cut in a grid of equal cells, row by row; at least one column and one row.
    [[nodiscard]] int GetCelColumns() const { return mNumCols; }
    [[nodiscard]] int GetCelRows() const { return mNumRows; }
    // Counts below 1 are taken as 1.
    void SetCelColumns(int columns) { mNumCols = columns > 1 ? columns : 1; }
    void SetCelRows(int rows) { mNumRows = rows > 1 ? rows : 1; }

    bool mDrawn = false;        // set on the source by every blit of the derived images
    std::unique_ptr<AnimInfo> mAnimInfo;  // null when the image is not an animation

protected:
    // Set by the kinds of image together with their pixels.
    int mWidth = 0;
    int mHeight = 0;

private:
    std::string mFilePath;
    int mNumRows = 1;
    int mNumCols = 1;
    std::uint64_t mContentVersion;
};

// Told of every image whose pixels change or that goes away on its thread while it watches (one
// at a time: the frame recording of the widget pass).
class ImageWatcher {
public:
    virtual void ImageChanging(const Image* image) = 0;

protected:
    ~ImageWatcher() = default;
};

// Sets the watcher (null: none); returns the one it replaces.
ImageWatcher* SetImageWatcher(ImageWatcher* watcher);

}  // namespace Tulo
