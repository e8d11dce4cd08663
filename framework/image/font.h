#pragma once
// The font interface that the drawing context and the text writers draw through. The base class
// measures nothing and draws nothing; each font kind overrides what it can.

#include <string>

namespace Tulo {

class Color;
class Graphics;
struct Rect;

class Font {
public:
    virtual ~Font() = default;

    // Draws the string's glyphs through g in the colour, within the clip; y is the baseline.
    virtual void DrawString(Graphics* g, int x, int y, const std::u16string& text, const Color& color,
                            const Rect& clip);
    // Width in pixels.
    virtual int StringWidth(const std::u16string& text);
    // Advance of a character after the previous one (0 at the start of a line).
    virtual int CharWidthKern(char16_t c, char16_t previous);
    virtual int GetAscent();
    // Subtracted from the ascent to place the first baseline of wrapped text.
    virtual int GetAscentPadding();
    // The font's height minus its ascent.
    virtual int GetDescent();
    // The font's height plus its line-spacing offset.
    virtual int GetLineSpacing();
};

}  // namespace Tulo
