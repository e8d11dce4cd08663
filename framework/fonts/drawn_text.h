#pragma once
// A watch on every text the fonts draw: the image font and the system font tell the watcher
// each string as they draw it, so a run can keep a record of what a player read on the screen.
// One watcher at a time, process-wide, because a font does not know the application that draws
// with it; none is set in an ordinary run, which then pays one pointer test per string.

#include <span>
#include <string>
#include <vector>

namespace Tulo {

class Graphics;

// One string as a font drew it: the pen on the baseline in the destination's pixels (the
// context's translation applied) and a name of the font.
struct DrawnText {
    std::u16string text;
    std::string font;
    int x = 0;
    int y = 0;
};

class DrawnTextWatcher {
public:
    virtual ~DrawnTextWatcher() = default;
    // Called on the drawing thread, once per string, before its glyphs are drawn.
    virtual void TextDrawn(const DrawnText& text) = 0;
};

// The watcher stays the caller's and must outlive its setting; null ends the watch.
void SetDrawnTextWatcher(DrawnTextWatcher* watcher);
[[nodiscard]] DrawnTextWatcher* GetDrawnTextWatcher();
// Tells the watcher, if there is one; (x, y) in the context's coordinates.
void NoteDrawnText(const Graphics* g, int x, int y, const std::u16string& text, const std::string& font);

// Keeps, while it lives, every text noted on its thread besides telling the watcher: a picture
// recorded once and laid again in later frames tells its texts again, so that each frame's
// record lists what the screen shows. Captures nest; an inner one's texts reach the outer too.
class DrawnTextCapture {
public:
    DrawnTextCapture();
    ~DrawnTextCapture();
    DrawnTextCapture(const DrawnTextCapture&) = delete;
    DrawnTextCapture& operator=(const DrawnTextCapture&) = delete;

    // As noted, in drawing order, the pen in the destination's pixels.
    [[nodiscard]] std::vector<DrawnText> Take() { return std::move(mTexts); }

private:
    friend void NoteDrawnTexts(std::span<const DrawnText> texts);
    std::vector<DrawnText> mTexts;
    DrawnTextCapture* mOuter;
};

// Tells the watcher, if there is one, texts noted before (a recorded picture laid again), in order.
void NoteDrawnTexts(std::span<const DrawnText> texts);

}  // namespace Tulo
