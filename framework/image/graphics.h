#pragma once
// The drawing context: everything on screen is drawn through one. It holds the drawing state
// (destination, translation, scale, clip, colour, font, draw mode and flags), does the coordinate
// work and hands every pixel operation to one virtual operation of the destination image.
// Contexts live on the stack for one drawing pass, on the main thread.

#include "framework/image/color.h"
#include "framework/image/draw_primitives.h"
#include "framework/image/draw_mode.h"
#include "framework/image/matrix3.h"
#include "framework/image/rect.h"

#include <memory>
#include <string>
#include <vector>

namespace Tulo {

class Font;
class Image;
class Transform;

// The whole drawing state, saved and restored whole by the context's PushState and PopState.
class GraphicsState {
public:
    void CopyFrom(const GraphicsState& other) { *this = other; }
    // Whether the two states draw alike into whatever destination each has.
    [[nodiscard]] bool DrawsAlike(const GraphicsState& other) const;

protected:
    Image* mDestImage = nullptr;  // not owned; never null in a context
    float mTransX = 0;            // added to every position before use
    float mTransY = 0;
    float mScaleX = 1;            // honoured only by the source-rectangle DrawImage
    float mScaleY = 1;
    float mScaleOrigX = 0;        // in translated destination coordinates
    float mScaleOrigY = 0;
    Rect mClipRect;               // destination coordinates, translation applied
    Color mColor;
    Font* mFont = nullptr;        // not owned
    DrawMode mDrawMode = DrawMode::normal;  // passed unchanged to every image operation
    bool mTintImages = false;     // images modulated by the colour instead of opaque white
    bool mQuickStretch = false;   // plain pixel-copy stretch instead of the filtered one
    bool mColorCodes = true;      // the text writers interpret "^" sequences
    bool mBilinearFiltering = false;
};

class Graphics : public GraphicsState {
public:
    // A null destination means the default image, a 0 by 0 sink: such a context draws nothing.
    explicit Graphics(Image* destination = nullptr);
    // Copies the state; saved states are not copied.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // A heap copy of this context (state only); the caller owns it.
    [[nodiscard]] std::unique_ptr<Graphics> Create() const;

    void PushState();
    // Restores the most recently pushed state; nothing when none is saved.
    void PopState();

    // Where the context draws; never null.
    [[nodiscard]] Image* GetDestination() const { return mDestImage; }
    // Added to every position before use.
    [[nodiscard]] float GetTranslateX() const { return mTransX; }
    [[nodiscard]] float GetTranslateY() const { return mTransY; }
    // Replaces the translation (Translate adds to it); the clip stays where it is.
    void SetTranslation(float x, float y) { mTransX = x; mTransY = y; }
    // Honoured only by the source-rectangle DrawImage; the origin is in translated destination
    // coordinates.
    void SetScale(float x, float y) { mScaleX = x; mScaleY = y; }
    void SetScaleOrigin(float x, float y) { mScaleOrigX = x; mScaleOrigY = y; }
    // In destination coordinates, translation applied.
    [[nodiscard]] Rect GetClipRect() const { return mClipRect; }
    // Whether the text writers interpret "^" sequences.
    [[nodiscard]] bool GetColorCodes() const { return mColorCodes; }
    void SetColorCodes(bool on) { mColorCodes = on; }

    void SetColor(const Color& color) { mColor = color; }
    [[nodiscard]] const Color& GetColor() const { return mColor; }
    void SetFont(Font* font) { mFont = font; }
    [[nodiscard]] Font* GetFont() const { return mFont; }
    void SetDrawMode(DrawMode mode) { mDrawMode = mode; }
    [[nodiscard]] DrawMode GetDrawMode() const { return mDrawMode; }
    void SetTintImages(bool on) { mTintImages = on; }
    [[nodiscard]] bool GetTintImages() const { return mTintImages; }
    void SetQuickStretch(bool on) { mQuickStretch = on; }
    [[nodiscard]] bool GetQuickStretch() const { return mQuickStretch; }
    void SetBilinearFiltering(bool on) { mBilinearFiltering = on; }

    void Translate(int dx, int dy);
    // Clip operations translate the position, never the size.
    void ClearClipRect();
    void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const Rect& rect) { SetClipRect(rect.x, rect.y, rect.width, rect.height); }
    void IntersectClip(int x, int y, int width, int height);
    void IntersectClip(const Rect& rect) { IntersectClip(rect.x, rect.y, rect.width, rect.height); }

    // Nothing when the colour's alpha is 0.
    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect) { FillRect(rect.x, rect.y, rect.width, rect.height); }
    // Outlines width + 1 by height + 1 pixels; nothing when the colour's alpha is 0.
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const Rect& rect) { DrawRect(rect.x, rect.y, rect.width, rect.height); }
    void DrawLine(int x1, int y1, int x2, int y2);
    // Through the current font, if any; y is the baseline.
    void DrawString(const std::u16string& text, int x, int y);

    // Text with colour codes (when mColorCodes is set): "^^" is one "^", "^RRGGBB" and one more
    // character set the colour (keeping its alpha), "^oldclr^" goes back to oldColor (packed
    // ARGB; -1: the colour at the call). Justification 0 centres the span [offset, offset +
    // length) in width, 1 aligns it right, any other value left at x. Returns the span's pixel
    // width; draw false only measures. The last code's colour stays in the context.
    int WriteString(const std::u16string& text, int x, int y, int width = -1, int justification = -1, bool draw = true,
                    int offset = 0, int length = -1, int oldColor = -1);
    // Breaks the text into lines that fit rect's width (at spaces where it can, honouring line
    // feeds) and draws them from the top of rect. lineSpacing -1: the font's. maxWidth receives
    // the widest line; maxChars (below 0: no limit) stops the drawing after so many characters;
    // lastWidth carries the width already taken on the first line in, and that of the last line
    // out. Returns the text's height.
    int WriteWordWrapped(const Rect& rect, const std::u16string& text, int lineSpacing = -1, int justification = -1,
                         int* maxWidth = nullptr, int maxChars = -1, int* lastWidth = nullptr);
    // The height WriteWordWrapped would give in that width; colour codes always count.
    int GetWordWrappedHeight(int width, const std::u16string& text, int lineSpacing = -1, int* maxWidth = nullptr);

    void DrawImage(Image* image, int x, int y);
    // Nothing when the source rectangle reaches past the image's right or bottom edge.
    void DrawImage(Image* image, int x, int y, const Rect& src);
    void DrawImageMirror(Image* image, int x, int y, const Rect& src, bool mirror);
    // Stretches the whole image into (x, y, width, height).
    void DrawImage(Image* image, int x, int y, int width, int height);
    void DrawImage(Image* image, const Rect& dest, const Rect& src);
    void DrawImageMirror(Image* image, const Rect& dest, const Rect& src, bool mirror);
    void DrawImageFloat(Image* image, float x, float y);
    void DrawImageFloat(Image* image, float x, float y, const Rect& src);
    // (centerX, centerY) is relative to the source rectangle's top-left corner; a null source is
    // the whole image.
    void DrawImageRotatedFloat(Image* image, float x, float y, double angle, float centerX, float centerY,
                               const Rect* src);
    // Rotates about the centre of the source rectangle.
    void DrawImageRotatedFloat(Image* image, float x, float y, double angle, const Rect* src);
    void DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY, const Rect* src);
    void DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& src, float x, float y);
    // (x, y) is where the centre of the source rectangle lands.
    void DrawImageTransformed(Image* image, const Transform& transform, const Rect& src, float x, float y,
                              bool subPixel);
    void DrawImageTransformFloat(Image* image, const Transform& transform, float x, float y);
    // Three vertices per triangle; the translation travels along as two floats.
    void DrawTrianglesTex(Image* image, const TriVertex* triangles, int count);
    // Nine-slice box: corners drawn once, edges and centre tiled (not stretched) into dest.
    void DrawImageBox(const Rect& src, const Rect& dest, Image* image);
    void DrawImageBox(const Rect& dest, Image* image);

    // Clips a line to the clip rectangle, in place; false when nothing of it is left. The end
    // points may come out in either order.
    bool ClipLine(double* x1, double* y1, double* x2, double* y2) const;

private:
    [[nodiscard]] int TX(int x) const { return static_cast<int>(mTransX + static_cast<float>(x)); }
    [[nodiscard]] int TY(int y) const { return static_cast<int>(mTransY + static_cast<float>(y)); }
    // The current colour when tinting, else opaque white.
    [[nodiscard]] const Color& Modulation() const;
    [[nodiscard]] Rect DestinationBounds() const;
    // Blits the part of a w-by-h source at src position that falls inside the clip.
    void BlitClipped(Image* image, int x, int y, const Rect& src, bool mirror);

    std::vector<GraphicsState> mStateStack;
};

// WriteString of the span cut at maxChars; -1 (nothing drawn) when the span lies wholly past it.
int WriteStringLimited(Graphics* g, const std::u16string& text, int x, int y, int width, int justification, bool draw,
                       int offset, int length, int oldColor, int maxChars);

// The sink behind contexts built without a destination; 0 by 0, draws nothing.
[[nodiscard]] Image* DefaultImage();

}  // namespace Tulo
