/*
 * Passes strings the fonts draw to one process-wide watcher and to the captures open on the
 * drawing thread. NoteDrawnText turns the pen into destination pixels and hands the string to
 * NoteDrawnTexts, which walks the thread's captures from the innermost outwards and then calls the
 * watcher. With no watcher set both return at once, so a capture records nothing.
 */
#include "framework/fonts/drawn_text.h"

#include "framework/image/graphics.h"

#include <atomic>

namespace Tulo {

namespace {

std::atomic<DrawnTextWatcher*> gWatcher{nullptr};
// The innermost capture of this thread: another thread's texts (the loading picture) are not
// this thread's picture's.
thread_local DrawnTextCapture* tCapture = nullptr;

}  // namespace

void SetDrawnTextWatcher(DrawnTextWatcher* watcher) { gWatcher.store(watcher); }

DrawnTextWatcher* GetDrawnTextWatcher() { return gWatcher.load(); }

void NoteDrawnText(const Graphics* g, int x, int y, const std::u16string& text, const std::string& font)
{
    DrawnTextWatcher* watcher = gWatcher.load();
    if (!watcher || text.empty())
        return;
    DrawnText drawn{text, font, x, y};
    if (g) {
        drawn.x = static_cast<int>(g->GetTranslateX() + static_cast<float>(x));
        drawn.y = static_cast<int>(g->GetTranslateY() + static_cast<float>(y));
    }
    NoteDrawnTexts({&drawn, 1});
}

DrawnTextCapture::DrawnTextCapture() : mOuter(tCapture) { tCapture = this; }

// Captures must end in the reverse order of their creation, on the thread that made them, or the
// chain would keep a dead one.
DrawnTextCapture::~DrawnTextCapture() { tCapture = mOuter; }

void NoteDrawnTexts(std::span<const DrawnText> texts)
{
    DrawnTextWatcher* watcher = gWatcher.load();
    if (!watcher)
        return;
    for (const DrawnText& drawn : texts) {
        for (DrawnTextCapture* capture = tCapture; capture; capture = capture->mOuter)
            capture->mTexts.push_back(drawn);
        watcher->TextDrawn(drawn);
    }
}

}  // namespace Tulo
