#pragma once
// The one font type every text-drawing client sees: line metrics, the width of 16-bit strings
// and characters (with kerning against the previous character), drawing through a drawing
// context, and copies. The image font and the system font derive from it; a kind fills the
// four metrics and overrides what it measures and draws (the base measures 0 and draws
// nothing). The creator owns a font; a drawing context only borrows it.

#include <memory>
#include <string>

namespace Tulo {

class Color;
class Graphics;
struct Rect;

class Font {
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    // Pixels from the top of a line down to the baseline.
    virtual int GetAscent() { return mAscent; }
    // Empty pixels at the top of the ascent, left out above the first line of a text box.
    virtual int GetAscentPadding() { return mAscentPadding; }
    // Height minus ascent; negative when the height is below the ascent.
    virtual int GetDescent() { return mHeight - mAscent; }
    virtual int GetHeight() { return mHeight; }
    virtual int GetLineSpacingOffset() { return mLineSpacingOffset; }
    // The distance between two baselines: height plus the line-spacing offset.
    virtual int GetLineSpacing() { return mHeight + mLineSpacingOffset; }

    // The width of the whole string in pixels.
    virtual int TextWidth(const std::u16string& text);
    // The advance of one character: the width of the one-character string.
    virtual int CharAdvance(char16_t c);
    // The advance of c directly after previous (0: c starts the text); the base ignores previous.
    virtual int CharAdvanceAfter(char16_t c, char16_t previous);
    // Draws the string with (x, y) the pen on the baseline, in the context's coordinates (the
    // font applies the translation); clip is in destination coordinates.
    virtual void DrawText(Graphics* g, int x, int y, const std::u16string& text, const Color& color, const Rect& clip);
    // A new font of the same kind and state, owned by the caller.
    [[nodiscard]] virtual std::unique_ptr<Font> Clone() const = 0;

protected:
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
};

}  // namespace Tulo
