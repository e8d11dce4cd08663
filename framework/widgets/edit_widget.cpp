/*
 * Keeps a line of text with a cursor, an optional selection and a scroll position, edits it from
 * keys, characters and the pointer, and paints it. Key-downs and characters meet in HandleKey,
 * which edits first, then applies the limits, scrolls, and lets the listener accept the whole text
 * or have it put back. mCursor and mAnchor are indices between characters, mAnchor being -1
 * without a selection. Scrolling, hit testing and painting go through ShownText, so a mask changes
 * widths but not indices.
 */
#include "framework/widgets/edit_widget.h"

#include "framework/widgets/widget_host.h"
#include "framework/fonts/sys_font.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget_manager.h"

#include "platform/window_messages.h"

#include <algorithm>
#include <cstdlib>

namespace Tulo {

namespace {

constexpr int kEditColours[][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
enum EditColour { kEditBackground = 0, kEditOutline = 1, kText = 2, kSelection = 3, kEditSelectedText = 4 };

// Control with a letter arrives as the character numbered by the letter's place in the alphabet: C
// is 3, V 22, X 24 and Z 26. HandleKey gets them with key code 0.
enum EditChar : char16_t { kCopy = 3, kPaste = 22, kCut = 24, kUndo = 26 };

EditListener* AcceptingEditListener()
{
    static EditListener accepting;
    return &accepting;
}

}  // namespace

EditWidget::EditWidget(int id, EditListener* listener)
    // The system font does not use the application, so the field needs none before it is added.
    : mId(id), mFont(std::make_unique<SysFont>("Arial Unicode MS", 10, false, false, false)),
      mListener(listener ? listener : AcceptingEditListener())
{
    LoadColours(kEditColours, 5);
}

EditWidget::~EditWidget() = default;

// Keeps a clone, not the caller's object. Null leaves the field without a font until Paint makes
// the system one; meanwhile widths are 0 and Typable refuses every character.
void EditWidget::SetFont(const Font* font)
{
    mFont = font ? font->Clone() : nullptr;
    Invalidate();
}

void EditWidget::Select(int anchor, int cursor)
{
    mCursor = cursor;
    mAnchor = anchor < 0 ? -1 : anchor;
    KeepInsideText();
    KeepCursorVisible(false);
    Invalidate();
}

// Needed after the text shrank or indices came from outside. If ten characters become four, a
// cursor at 9 moves to 4 and a first visible 7 to 3, so one character stays in view.
void EditWidget::KeepInsideText()
{
    const int length = static_cast<int>(mText.size());
    mCursor = std::clamp(mCursor, 0, length);
    if (mAnchor != -1)
        mAnchor = std::clamp(mAnchor, 0, length);
    mFirstVisible = std::clamp(mFirstVisible, 0, std::max(length - 1, 0));
}

void EditWidget::SetMaskChar(char16_t ch)
{
    mMaskChar = ch;
    Invalidate();
}

void EditWidget::SetShowSelectionAlways(bool on)
{
    mShowSelectionAlways = on;
    Invalidate();
}

void EditWidget::ClearLimitFonts() { mLimitFonts.clear(); }

void EditWidget::AddLimitFont(Font* font, int maxWidth)
{
    if (font)
        mLimitFonts.push_back({font->Clone(), maxWidth});
}

// Selects the whole new text, cursor at its end, so the next typed character replaces it. The
// limits and the listener's filter are not consulted here.
void EditWidget::SetContent(const std::u16string& text, bool showStart)
{
    mText = text;
    mCursor = static_cast<int>(mText.size());
    mAnchor = 0;
    if (showStart)
        mFirstVisible = 0;
    else
        KeepCursorVisible(true);
    Invalidate();
}

// The mask has one character for each of the text's, so indices fit both strings. It is rebuilt
// only when the length or the mask character changed.
const std::u16string& EditWidget::ShownText()
{
    if (mMaskChar == 0)
        return mText;
    if (mMaskedText.size() != mText.size() || (!mMaskedText.empty() && mMaskedText[0] != mMaskChar))
        mMaskedText.assign(mText.size(), mMaskChar);
    return mMaskedText;
}

bool EditWidget::IsWordChar(char16_t c) const
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           (c >= 0x0410 && c <= 0x044F) || c == u'_';
}

int EditWidget::Width(const std::u16string& s, int from, int to)
{
    from = std::clamp(from, 0, static_cast<int>(s.size()));
    to = std::clamp(to, from, static_cast<int>(s.size()));
    return mFont ? mFont->TextWidth(s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))) : 0;
}

int EditWidget::IndexAtPoint(int x, int y)
{
    const std::u16string& s = ShownText();
    const int length = static_cast<int>(s.size());
    // A point left of the first visible character means that character, not the text's start.
    int result = std::min(mFirstVisible, length);
    // The split between two indices lies at a character's middle plus 5. With characters 10 wide
    // and nothing scrolled, x 9 gives index 0 and x 10 gives 1.
    for (int i = mFirstVisible; i < length; ++i) {
        const int a = Width(s, mFirstVisible, i);
        const int b = Width(s, mFirstVisible, i + 1);
        if (x >= (a + b) / 2 + 5)
            result = i + 1;
    }
    return result;
}

// Leaves the anchor at the word's start and the cursor after its end: in "one two" a cursor at 5
// gives 4 and 7. At the end of the text nothing is selected. A masked field goes by its mask
// characters, not by the hidden words.
void EditWidget::SelectWordAtCursor()
{
    const std::u16string& s = ShownText();
    const int length = static_cast<int>(s.size());
    if (mCursor >= length)
        return;
    mAnchor = mCursor;
    while (mAnchor > 0 && IsWordChar(s[static_cast<std::size_t>(mAnchor) - 1]))
        --mAnchor;
    while (mCursor < length - 1 && IsWordChar(s[static_cast<std::size_t>(mCursor) + 1]))
        ++mCursor;
    if (mCursor < length)
        ++mCursor;
}

// Scrolls until the cursor lies less than mWidth - 8 pixels after the first visible character.
// With bigSteps, a cursor at 18 and a first visible 25 scroll back to 15, leaving some text in
// view before the cursor.
void EditWidget::KeepCursorVisible(bool bigSteps)
{
    const int step = bigSteps ? 10 : 1;
    while (mCursor < mFirstVisible) {
        mFirstVisible = std::max(0, mFirstVisible - step);
        Invalidate();
    }
    if (!mFont)
        return;
    const std::u16string& s = ShownText();
    for (;;) {
        if (mWidth <= 8)
            return;
        const int d = Width(s, 0, mCursor) - Width(s, 0, mFirstVisible);
        if (d < mWidth - 8)
            return;
        const int next = std::min(mFirstVisible + step, static_cast<int>(s.size()) - 1);
        // The last character is as far as it scrolls; without this exit a field narrower than one
        // character would loop forever.
        if (next <= mFirstVisible)
            return;
        mFirstVisible = next;
        Invalidate();
    }
}

// Drops characters from the end until the text fits, in each limit font if there are some. A font
// without a width of its own uses mMaxPixelWidth. The real text is measured, not the mask.
void EditWidget::TrimToWidthLimits()
{
    if (mMaxPixelWidth <= 0 && mLimitFonts.empty())
        return;
    const auto trim = [&](Font* font, int limit) {
        while (!mText.empty() && font->TextWidth(mText) > limit)
            mText.pop_back();
    };
    if (mLimitFonts.empty()) {
        if (mFont)
            trim(mFont.get(), mMaxPixelWidth);
    } else {
        for (LimitFont& limitFont : mLimitFonts) {
            const int limit = limitFont.maxWidth > 0 ? limitFont.maxWidth : mMaxPixelWidth;
            if (limit > 0)
                trim(limitFont.font.get(), limit);
        }
    }
    KeepInsideText();
}

bool EditWidget::IsModifierDown(int key) const
{
    return Manager() && Manager()->IsKeyDown(key);
}

bool EditWidget::Typable(char16_t c)
{
    // Control characters (Return, Tab, Backspace arrive as characters too) are never text.
    if (c < 0x20 || c == 0x7F)
        return false;
    // The owner hears of every character typed, even one the font cannot draw.
    return mListener->FilterChar(mId, c) && mFont && mFont->CharAdvance(c) >= 1;
}

// Needs a selection: with mAnchor at -1 the start would be -1 and erase would throw.
void EditWidget::DeleteSelection()
{
    const int lo = std::min(mCursor, mAnchor);
    const int hi = std::max(mCursor, mAnchor);
    mText.erase(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo));
    mCursor = lo;
    mAnchor = -1;
}

// Takes either a key code, with ch 0, or a character, with key code 0. A branch may leave the
// cursor one step outside the text or the selection empty; the common part at the end puts both
// right.
void EditWidget::HandleKey(int keyCode, char16_t ch)
{
    // Otherwise pressing Control for a copy would already clear the selection.
    if (keyCode == platform::vk_shift || keyCode == platform::vk_control)
        return;
    const bool shift = IsModifierDown(platform::vk_shift);
    const bool control = IsModifierDown(platform::vk_control);
    bool clearSelection = !shift;
    bool undoStep = false;
    if (shift && mAnchor == -1)
        mAnchor = mCursor;
    const std::u16string oldText = mText;
    const int oldCursor = mCursor;
    const int oldAnchor = mAnchor;
    const int length = static_cast<int>(mText.size());
    const auto wordAt = [&](int i) { return i >= 0 && i < static_cast<int>(mText.size()) && IsWordChar(mText[static_cast<std::size_t>(i)]); };

    if (keyCode == 0 && (ch == kCopy || ch == kCut)) {
        if (HasSelection()) {
            const int lo = std::min(mCursor, mAnchor);
            const int hi = std::max(mCursor, mAnchor);
            // Taken from ShownText, so copying from a masked field gives mask characters.
            if (WidgetHost* host = Host())
                host->PutClipboardText(ShownText().substr(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo)));
            if (ch == kCut) {
                DeleteSelection();
                undoStep = true;
            } else {
                clearSelection = false;
            }
        }
    } else if (keyCode == 0 && ch == kPaste) {
        WidgetHost* host = Host();
        const std::u16string clip = host ? host->ReadClipboardText() : std::u16string();
        if (!clip.empty()) {
            std::u16string insert;
            // Paste stops at the first line break and leaves out what is not typable: "ab", a line
            // break and "cd" paste as "ab".
            for (const char16_t c : clip) {
                if (c == u'\r' || c == u'\n')
                    break;
                if (Typable(c))
                    insert += c;
            }
            if (mAnchor != -1) {
                const int lo = std::min(mCursor, mAnchor);
                const int hi = std::max(mCursor, mAnchor);
                mText.replace(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo), insert);
                mCursor = lo;
                mAnchor = -1;
            } else {
                mText.insert(static_cast<std::size_t>(std::clamp(mCursor, 0, length)), insert);
            }
            mCursor += static_cast<int>(insert.size());
            undoStep = true;
        }
    } else if (keyCode == 0 && ch == kUndo) {
        mLastEditPos = -1;
        // Swapped, not copied, so a second undo brings the edit back. The restored selection is
        // kept.
        std::swap(mText, mUndoText);
        std::swap(mCursor, mUndoCursor);
        std::swap(mAnchor, mUndoAnchor);
        clearSelection = false;
    } else if (keyCode == platform::vk_left) {
        if (control) {
            while (mCursor > 0 && !wordAt(mCursor - 1))
                --mCursor;
            while (mCursor > 0 && wordAt(mCursor - 1))
                --mCursor;
        } else if (shift || mAnchor == -1) {
            --mCursor;
        } else {
            mCursor = std::min(mCursor, mAnchor);
        }
    } else if (keyCode == platform::vk_right) {
        if (control) {
            // Stops one short of the next word, as the step after this block adds the last one: in
            // "one two" from 0 to 3 here, then to 4.
            while (mCursor < length - 1 && wordAt(mCursor + 1))
                ++mCursor;
            while (mCursor < length - 1 && !wordAt(mCursor + 1))
                ++mCursor;
        }
        if (shift || mAnchor == -1)
            ++mCursor;
        else
            mCursor = std::max(mCursor, mAnchor);
    } else if (keyCode == platform::vk_back) {
        if (!mText.empty()) {
            if (HasSelection()) {
                DeleteSelection();
                undoStep = true;
            } else {
                if (mCursor >= 1)
                    mText.erase(static_cast<std::size_t>(mCursor) - 1, 1);
                --mCursor;
                mAnchor = -1;
                // mLastEditPos holds where the next Backspace would land, so a run of them is one
                // undo step: from 5 the cursor goes to 4 and 3 is stored, and the next lands on 3.
                undoStep = mCursor != mLastEditPos;
                mLastEditPos = mCursor - 1;
            }
        }
    } else if (keyCode == platform::vk_delete) {
        if (!mText.empty()) {
            if (HasSelection()) {
                DeleteSelection();
                undoStep = true;
            } else {
                if (mCursor < length)
                    mText.erase(static_cast<std::size_t>(mCursor), 1);
                undoStep = mCursor != mLastEditPos;
                mLastEditPos = mCursor;
            }
        }
    } else if (keyCode == platform::vk_home) {
        mCursor = 0;
    } else if (keyCode == platform::vk_end) {
        mCursor = length;
    } else if (keyCode == platform::vk_return) {
        mListener->OnReturnPressed(mId, mText);
    } else if (keyCode != 0) {
        // A key without a rule (arrows up and down, Tab, function keys) types nothing.
    } else if (!Typable(ch)) {
        clearSelection = false;
    } else {
        if (HasSelection()) {
            const int lo = std::min(mCursor, mAnchor);
            const int hi = std::max(mCursor, mAnchor);
            mText.replace(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo), 1, ch);
            mCursor = lo;
            mAnchor = -1;
            undoStep = true;
        } else {
            mText.insert(static_cast<std::size_t>(std::clamp(mCursor, 0, length)), 1, ch);
            // Typing on in one run is a single undo step: a character put in at 5 stores 5, and
            // the next, at 6, matches 5 + 1.
            undoStep = mCursor != mLastEditPos + 1;
            mLastEditPos = mCursor;
            mAnchor = -1;
        }
        ++mCursor;
        KeepCursorVisible(false);
    }

    // -1 means no limit. The cut is at the end, so a character typed at the start of a full field
    // pushes out the last one.
    if (mMaxLength != -1 && static_cast<int>(mText.size()) > mMaxLength)
        mText.resize(static_cast<std::size_t>(mMaxLength));
    TrimToWidthLimits();
    mCursor = std::clamp(mCursor, 0, static_cast<int>(mText.size()));
    if (mCursor != oldCursor) {
        mBlinkTicks = 0;
        mCaretOn = true;
    }
    KeepCursorVisible(true);
    if (clearSelection || mAnchor == mCursor)
        mAnchor = -1;
    // The listener sees the text with the limits applied, even after a key that only moved the
    // cursor. A refusal restores text, cursor and selection.
    if (!mListener->FilterText(mId, mText)) {
        mText = oldText;
        mCursor = oldCursor;
        mAnchor = oldAnchor;
    } else if (undoStep && mText != oldText) {
        // A step that changed nothing (Backspace at the start) keeps the real undo state.
        mUndoText = oldText;
        mUndoCursor = oldCursor;
        mUndoAnchor = oldAnchor;
    }
    Invalidate();
}

void EditWidget::OnKeyPressed(int keyCode)
{
    // Letters 'A'..'Y' come as characters; their key-downs are not edits.
    const bool letter = keyCode >= platform::letter_key('A') && keyCode <= platform::letter_key('Y');
    if (!letter && mListener->FilterKey(mId, keyCode))
        HandleKey(keyCode, 0);
    Widget::OnKeyPressed(keyCode);
}

void EditWidget::OnChar(char16_t ch)
{
    HandleKey(0, ch);
    Widget::OnChar(ch);
}

void EditWidget::OnPointerEnter() { SetCursorKind(3); }
void EditWidget::OnPointerLeave() { SetCursorKind(0); }

void EditWidget::Invalidate()
{
    // Paint fills the whole field with the background, so only a see-through one needs what lies
    // below drawn again.
    if (GetColourAt(kEditBackground).GetAlpha() == 255)
        Widget::Invalidate();
    else
        InvalidateFully();
}

void EditWidget::SetBounds(int x, int y, int width, int height)
{
    Widget::SetBounds(x, y, width, height);
    KeepCursorVisible(false);
}

void EditWidget::FocusGained()
{
    Widget::FocusGained();
    mCaretOn = true;
    mBlinkTicks = 0;
    Invalidate();
}

void EditWidget::FocusLost()
{
    Widget::FocusLost();
    mCaretOn = false;
    Invalidate();
}

void EditWidget::Tick()
{
    Widget::Tick();
    if (!HasFocus())
        return;
    if (++mBlinkTicks > mBlinkInterval) {
        Invalidate();
        mBlinkTicks = 0;
        mCaretOn = !mCaretOn;
    }
}

// A single click drops the selection and sets the cursor; more clicks select the word there, and
// the flag makes OnRelease select again.
void EditWidget::OnPress(int x, int y, int button, int clicks)
{
    mAnchor = -1;
    mCursor = IndexAtPoint(x, y);
    if (clicks > 1) {
        mWordDragPending = true;
        SelectWordAtCursor();
    }
    Invalidate();
    KeepCursorVisible(false);
}

void EditWidget::OnPointerDrag(int x, int y)
{
    if (mAnchor == -1)
        mAnchor = mCursor;
    mCursor = IndexAtPoint(x, y);
    Invalidate();
    KeepCursorVisible(false);
}

void EditWidget::OnRelease(int x, int y, int button, int clicks)
{
    if (mAnchor == mCursor)
        mAnchor = -1;
    // Drops what was dragged after a double click and selects the word under the release point.
    if (mWordDragPending) {
        mAnchor = -1;
        mCursor = IndexAtPoint(x, y);
        mWordDragPending = false;
        SelectWordAtCursor();
    }
    Invalidate();
}

void EditWidget::Paint(Graphics* g)
{
    if (!mFont)
        mFont = std::make_unique<SysFont>("Arial Unicode MS", 10, false, false, false);
    const std::u16string s = ShownText();
    g->SetColor(GetColourAt(kEditBackground));
    g->FillRect(0, 0, mWidth, mHeight);
    const bool active = HasFocus() || mShowSelectionAlways;
    const int fontHeight = mFont->GetHeight();
    const std::u16string visible = s.substr(static_cast<std::size_t>(std::min<int>(mFirstVisible, static_cast<int>(s.size()))));
    // Draws the text twice: first in the normal colour, then, when active, in the selected colour,
    // clipped to the selection or to a caret 2 pixels wide. Each pass clips its own copy, so g
    // keeps the full area for the outline.
    for (int pass = 0; pass < 2; ++pass) {
        Graphics copy(*g);
        copy.SetFont(mFont.get());
        if (pass == 0) {
            copy.IntersectClip(4, 0, mWidth - 8, mHeight);
        } else {
            const int base = Width(s, 0, mFirstVisible);
            int x1 = Width(s, 0, mCursor) - base;
            int x2 = x1 + 2;
            if (HasSelection())
                x2 = Width(s, 0, mAnchor) - base;
            // A caret that is off shrinks to nothing: at 30 the strip runs to 32, and moving x1 to
            // 32 leaves width 0. With a selection only the cursor's edge shifts by 2.
            if (!mCaretOn)
                x1 += 2;
            const int right = std::max(0, mWidth - 8);
            x1 = std::clamp(x1, 0, right);
            x2 = std::clamp(x2, 0, right);
            copy.IntersectClip(std::min(x1, x2) + 4, (mHeight - fontHeight) / 2, std::abs(x2 - x1), fontHeight);
            if (active) {
                copy.SetColor(GetColourAt(kSelection));
                copy.FillRect(0, 0, mWidth, mHeight);
            }
        }
        copy.SetColor(GetColourAt(pass == 1 && active ? kEditSelectedText : kText));
        copy.DrawString(visible, 4, (mHeight - fontHeight) / 2 + mFont->GetAscent());
    }
    g->SetColor(GetColourAt(kEditOutline));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

}  // namespace Tulo
