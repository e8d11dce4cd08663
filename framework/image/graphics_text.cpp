// The text writers of the drawing context: inline colour codes, justification and word wrap.

#include "framework/image/font.h"
#include "framework/image/graphics.h"

#include <algorithm>

namespace Tulo {

namespace {

constexpr char16_t kCodeMark = u'^';
constexpr int kCodeLength = 8;  // "^", six digits, and the closing character

// Any other character counts as 0, so a malformed code still yields a colour instead of failing.
int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 0;
}

// The packed RGB a code starting at text[at] (the "^") names.
int CodeColor(const std::u16string& text, std::size_t at, int oldColor)
{
    // No hex digit is an "o", so it marks the word form; an "o" word other than oldclr gives
    // black. The caller must make sure the whole code lies inside the text, because the characters
    // are indexed unchecked.
    if (text[at + 1] == u'o')
        return text.compare(at + 1, 6, u"oldclr") == 0 ? (oldColor & 0xFFFFFF) : 0;
    int rgb = 0;
    for (std::size_t i = 1; i <= 6; ++i)
        rgb = (rgb << 4) | HexDigit(text[at + i]);
    return rgb;
}

}  // namespace

// Collects plain characters into a run and flushes it at each colour code, so one DrawString
// covers one colour. Returns the width of the span whether or not it draws. Drawing leaves mColor
// at the last code's colour, and WriteWordWrapped relies on that to carry a colour into the next
// line.
int Graphics::WriteString(const std::u16string& text, int x, int y, int width, int justification, bool draw, int offset,
                          int length, int oldColor)
{
    if (mFont == nullptr)
        return 0;
    if (oldColor == -1)
        oldColor = mColor.ToInt();
    if (draw && (justification == 0 || justification == 1)) {
        // Justification -1 with drawing off keeps this call from recursing again or changing the
        // colour. In a width of 100, text 40 wide moves right by 30 for justification 0 (centred)
        // and by 60 for 1 (right-aligned).
        const int measured = WriteString(text, x, y, width, -1, false, offset, length, oldColor);
        x += justification == 0 ? (width - measured) / 2 : width - measured;
    }
    const int size = static_cast<int>(text.size());
    const int end = (length < 0 || offset + length > size) ? size : offset + length;
    std::u16string run;
    int advance = 0;
    for (int i = std::max(offset, 0); i < end;) {
        if (text[i] != kCodeMark || !mColorCodes) {
            run += text[i++];
            continue;
        }
        if (i + 1 < end && text[i + 1] == kCodeMark) {
            run += kCodeMark;
            i += 2;
            continue;
        }
        if (i > end - kCodeLength)
            break;  // an incomplete code ends the span
        const int rgb = CodeColor(text, static_cast<std::size_t>(i), oldColor);
        if (draw) {
            // The run before the code still belongs to the old colour, so it must be drawn before
            // mColor changes. The code sets only RGB; the alpha in force stays.
            DrawString(run, x + advance, y);
            mColor = Color(rgb, mColor.GetAlpha());
        }
        advance += mFont->TextWidth(run);
        run.clear();
        i += kCodeLength;
    }
    if (draw)
        DrawString(run, x + advance, y);
    return advance + mFont->TextWidth(run);
}

int WriteStringLimited(Graphics* g, const std::u16string& text, int x, int y, int width, int justification, bool draw,
                       int offset, int length, int oldColor, int maxChars)
{
    // maxChars is an index into the whole text, colour codes included, not a count for this line.
    // With offset 10 and length 8, a limit of 15 leaves 5 characters; a limit of 10 leaves none
    // and gives -1.
    if (maxChars < offset + length) {
        length = maxChars - offset;
        if (length < 1)
            return -1;
    }
    return g->WriteString(text, x, y, width, justification, draw, offset, length, oldColor);
}

int Graphics::WriteWordWrapped(const Rect& rect, const std::u16string& text, int lineSpacing, int justification,
                               int* maxWidth, int maxChars, int* lastWidth)
{
    if (mFont == nullptr)
        return 0;
    const Color saved = mColor;
    int oldColor = mColor.ToInt();
    if (((oldColor >> 24) & 0xFF) == 0xFF)
        oldColor &= 0xFFFFFF;  // so that opaque white is not taken for -1
    const int size = static_cast<int>(text.size());
    if (maxChars < 0)
        maxChars = size;
    int yOffset = mFont->GetAscent() - mFont->GetAscentPadding();
    if (lineSpacing == -1)
        lineSpacing = mFont->GetLineSpacing();

    int i = 0;
    int lineStart = 0;
    // On entry lastWidth holds the width already used on the first line, so text can continue
    // after an earlier piece; on return it holds where the last line ended.
    int widthSoFar = lastWidth ? *lastWidth : 0;
    int indent = widthSoFar;
    char16_t previous = 0;
    char16_t c = 0;
    int lastSpace = -1;
    int widest = 0;
    const auto writeLine = [&](int from, int count) {
        return WriteStringLimited(this, text, rect.x + indent, rect.y + yOffset, rect.width, justification, true, from,
                                  count, oldColor, maxChars);
    };
    while (i < size) {
        c = text[i];
        if (c == kCodeMark && mColorCodes && i + 1 < size) {
            if (text[i + 1] != kCodeMark) {
                // A code takes no width, so the whole of it is stepped over unmeasured.
                i += kCodeLength;
                continue;
            }
            ++i;
        }
        if (c == u' ')
            lastSpace = i;
        if (c == u'\n') {
            // Pushing the width past the limit sends a newline through the same path as an
            // overflowing word, with the newline itself as the break position.
            widthSoFar = rect.width + 1;
            lastSpace = i;
            ++i;
        }
        widthSoFar += mFont->CharAdvanceAfter(c, previous);
        previous = c;
        if (widthSoFar <= rect.width) {
            ++i;
            continue;
        }
        int lineWidth = 0;
        if (lastSpace == -1) {
            // Without a space the line breaks before the character that overflowed, which is then
            // measured again on the next line. Forcing one character keeps the loop advancing when
            // even that is too wide.
            if (i <= lineStart)
                ++i;  // every line takes at least one character
            const int written = writeLine(lineStart, i - lineStart);
            if (written == -1)
                break;  // past maxChars: the rest is not drawn either
            if (lastWidth)
                *lastWidth = written;
            lineWidth = written;
        } else {
            const int baseline = static_cast<int>(rect.y + yOffset + mTransY);
            // Lines outside the clip are laid out but not written. The range reaches one line
            // spacing below the clip, since a line with its baseline there can still rise into
            // view.
            if (mClipRect.y <= baseline && baseline < mClipRect.y + mClipRect.height + lineSpacing)
                writeLine(lineStart, lastSpace - lineStart);
            lineWidth = widthSoFar + indent;
            i = lastSpace + 1;
            // Spaces at a wrap are swallowed, but those after a newline are kept as the next
            // line's indentation.
            if (c != u'\n')
                while (i < size && text[i] == u' ')
                    ++i;
        }
        widest = std::max(widest, lineWidth);
        lineStart = i;
        lastSpace = -1;
        widthSoFar = 0;
        previous = 0;
        indent = 0;
        yOffset += lineSpacing;
    }
    // The remainder never overflowed, so the loop did not write it. After a break at maxChars this
    // write gives -1 too and adds no height.
    if (lineStart < size) {
        const int written = writeLine(lineStart, size - lineStart);
        if (written != -1) {
            widest = std::max(widest, written);
            if (lastWidth)
                *lastWidth = written;
            yOffset += lineSpacing;
        }
    } else if (c == u'\n') {
        // Text ending in a newline has an empty last line, which still counts towards the height.
        yOffset += lineSpacing;
        if (lastWidth)
            *lastWidth = 0;
    }
    mColor = saved;
    if (maxWidth)
        *maxWidth = widest;
    // yOffset stands one line below the last baseline. With a first baseline at 10, spacing 14 and
    // descent 3, two lines give 3 + 38 - 14 = 27.
    return mFont->GetDescent() + yOffset - lineSpacing;
}

int Graphics::GetWordWrappedHeight(int width, const std::u16string& text, int lineSpacing, int* maxWidth)
{
    // A separate context keeps this one's state out of the layout. The rectangle's height can be 0
    // because wrapping reads only its position and width.
    Graphics measure(nullptr);
    measure.SetFont(mFont);
    return measure.WriteWordWrapped(Rect{0, 0, width, 0}, text, lineSpacing, -1, maxWidth, -1, nullptr);
}

}  // namespace Tulo
