#pragma once
// The framework's single-line text field: a 16-bit text with a cursor and a selection, edited
// from keys and characters, selected with the mouse (a double click takes a word), cut, copied
// and pasted through the system clipboard, one level of undo, masking (passwords), limits by
// character count and pixel width, horizontal scrolling and a blinking caret. Every change
// passes a listener that may refuse keys, characters and whole results.

#include "framework/widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Tulo {

class EditListener {
public:
    virtual ~EditListener() = default;
    virtual void OnReturnPressed(int id, const std::u16string& text) {}
    // Every key-down outside 'A'..'Y'; false drops the key.
    virtual bool FilterKey(int id, int keyCode) { return true; }
    // Every character about to be typed or pasted; false drops it.
    virtual bool FilterChar(int id, char16_t ch) { return true; }
    // The text after a handled key or character; false undoes the whole step.
    virtual bool FilterText(int id, const std::u16string& text) { return true; }
};

class EditWidget : public Widget {
public:
    // A null listener stands for one that accepts everything. The default font is made here, so
    // keys can be measured before the first paint.
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    void Invalidate() override;
    void Tick() override;
    void Paint(Graphics* g) override;
    using Widget::SetBounds;
    void SetBounds(int x, int y, int width, int height) override;
    [[nodiscard]] bool AcceptsFocus() const override { return true; }
    void FocusGained() override;
    void FocusLost() override;
    void OnChar(char16_t ch) override;
    void OnKeyPressed(int keyCode) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    using Widget::OnPress;
    using Widget::OnRelease;
    void OnPress(int x, int y, int button, int clicks) override;
    void OnRelease(int x, int y, int button, int clicks) override;
    void OnPointerDrag(int x, int y) override;

    // Key-downs arrive with ch 0, characters with keyCode 0.
    virtual void HandleKey(int keyCode, char16_t ch);
    virtual void SelectWordAtCursor();
    // The whole text selected; no limits and no listener.
    virtual void SetContent(const std::u16string& text, bool showStart);
    [[nodiscard]] virtual bool IsWordChar(char16_t c) const;
    // The insertion point nearest x; never left of the first visible character.
    [[nodiscard]] virtual int IndexAtPoint(int x, int y);
    virtual void KeepCursorVisible(bool bigSteps);

    // The text as drawn: masked when maskChar is set.
    [[nodiscard]] const std::u16string& ShownText();
    // Drops characters from the end until the text fits the pixel limits; the cursor and the
    // selection stay inside what is left.
    void TrimToWidthLimits();
    void ClearLimitFonts();
    // maxWidth <= 0: the font is measured against maxPixelWidth.
    void AddLimitFont(Font* font, int maxWidth);

    [[nodiscard]] bool HasSelection() const { return mAnchor != -1 && mAnchor != mCursor; }
    [[nodiscard]] Font* GetFont() const { return mFont.get(); }
    // A copy of the font (null: none, the default font at the next paint).
    void SetFont(const Font* font);

    [[nodiscard]] int Id() const { return mId; }
    [[nodiscard]] EditListener* Listener() const { return mListener; }
    // The content, the insertion point (0 .. the text's length) and the other end of the
    // selection (-1: none).
    [[nodiscard]] const std::u16string& Text() const { return mText; }
    [[nodiscard]] int Cursor() const { return mCursor; }
    [[nodiscard]] int Anchor() const { return mAnchor; }
    // Puts the cursor and the selection's other end (-1: none) inside the text; the view follows
    // the cursor. The listener is not asked.
    void Select(int anchor, int cursor);
    // The index of the first character drawn.
    [[nodiscard]] int FirstVisible() const { return mFirstVisible; }
    // The text the next undo brings back.
    [[nodiscard]] const std::u16string& UndoText() const { return mUndoText; }

    // The owner's limits, applied to the next edit: characters (-1: none) and pixels (above 0).
    [[nodiscard]] int MaxLength() const { return mMaxLength; }
    void SetMaxLength(int count) { mMaxLength = count; }
    [[nodiscard]] int MaxPixelWidth() const { return mMaxPixelWidth; }
    void SetMaxPixelWidth(int width) { mMaxPixelWidth = width; }
    // Every character shown as this one (0: the text itself), as for a password.
    void SetMaskChar(char16_t ch);
    // The caret and the selection are drawn without focus too.
    void SetShowSelectionAlways(bool on);

private:
    struct LimitFont {
        std::unique_ptr<Font> font;
        int maxWidth = -1;
    };

    int mId;
    std::u16string mText;
    std::u16string mMaskedText;
    std::unique_ptr<Font> mFont;
    std::vector<LimitFont> mLimitFonts;
    EditListener* mListener;
    bool mCaretOn = false;
    bool mShowSelectionAlways = false;
    bool mWordDragPending = false;
    int mCursor = 0;
    int mAnchor = -1;
    int mBlinkTicks = 0;
    int mBlinkInterval = 40;
    int mFirstVisible = 0;
    int mMaxLength = -1;
    int mMaxPixelWidth = -1;
    char16_t mMaskChar = 0;
    std::u16string mUndoText;
    int mUndoCursor = 0;
    int mUndoAnchor = 0;
    int mLastEditPos = 0;

    [[nodiscard]] int Width(const std::u16string& s, int from, int to);
    [[nodiscard]] bool IsModifierDown(int key) const;
    [[nodiscard]] bool Typable(char16_t c);
    void DeleteSelection();
    // After the text was shortened: the cursor, the selection and the view stay inside it.
    void KeepInsideText();
};

}  // namespace Tulo
