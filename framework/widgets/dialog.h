#pragma once
// The framework's message box: a framed panel with a centred header, word-wrapped lines and a
// footer, up to two buttons (ids 1000 and 1001) along its bottom edge, dragged with the pointer,
// reporting its buttons to a DialogListener under its own id. The buttons are the dialog's own
// but stand beside it in the tree, directly above it.

#include "framework/widgets/button_widget.h"

#include <memory>
#include <string>

namespace Tulo {

class DialogListener {
public:
    virtual ~DialogListener() = default;
    virtual void DialogButtonDown(int dialogId, int buttonId) {}
    virtual void DialogButtonClicked(int dialogId, int buttonId) {}
};

// The listener of a dialog that reports to nobody.
[[nodiscard]] DialogListener* NoDialogListener();

class Dialog : public Widget, public ButtonListener {
public:
    static constexpr int kFirstButton = 1000;
    static constexpr int kSecondButton = 1001;
    static constexpr int kNoResult = 0x7FFFFFFF;
    // Button modes: 1 "YES"/"NO", 2 "OK"/"CANCEL", 3 one button labelled with the footer.
    enum ButtonMode : int { kNoButtons = 0, kYesNo = 1, kOkCancel = 2, kFooterButton = 3 };
    // The images are not owned and may be null. The listener is the application's (of the
    // manager the dialog is in) until the owner sets one.
    Dialog(Image* frameImage, Image* buttonFrameImage, int dialogId, bool modal, const std::u16string& header,
           const std::u16string& lines, const std::u16string& footer, int buttonMode);
    ~Dialog() override;
    // Who hears the dialog's buttons; null: the application.
    void SetListener(DialogListener* listener) { mListener = listener; }

    void AttachedToManager(WidgetManager* m) override;
    void DetachedFromManager(WidgetManager* m) override;
    void Paint(Graphics* g) override;
    void StackingChanged() override;
    void SetColourAt(int index, const Color& colour) override;
    using Widget::SetBounds;
    void SetBounds(int x, int y, int width, int height) override;
    using Widget::OnPress;
    using Widget::OnRelease;
    void OnPress(int x, int y, int button, int clicks) override;
    void OnRelease(int x, int y, int button, int clicks) override;
    void OnPointerDrag(int x, int y) override;

    [[nodiscard]] virtual int GetPreferredHeight(int width);
    [[nodiscard]] virtual bool IsModal() const { return mModal; }
    // Runs the application's main loop until a button is clicked, the dialog leaves the tree or
    // the application ends; remove: the application removes the dialog afterwards. The result,
    // kNoResult when there was no click.
    virtual int WaitForResult(bool remove);

    void ButtonDown(int id, int clicks) override { ButtonDown(id); }
    void ButtonDown(int id) override;
    void ButtonClicked(int id) override;

    Image* mFrameImage;
    std::unique_ptr<DialogButton> mFirstButton;
    std::unique_ptr<DialogButton> mSecondButton;
    std::u16string mHeader;
    std::u16string mFooter;
    std::u16string mLines;
    int mButtonMode;
    std::unique_ptr<Font> mHeaderFont;
    std::unique_ptr<Font> mLinesFont;
    int mLinesJustify = 0;
    int mLineSpacingExtra = 0;
    int mButtonHeight;
    Insets mBackgroundInsets;
    Insets mContentInsets{24, 24, 24, 24};
    int mHeaderSpacing = 10;
    bool mDragging = false;
    int mDragOffsetX = 0;
    int mDragOffsetY = 0;
    int mDialogId;
    bool mModal;
    int mResult = kNoResult;
    int mButtonGap = 8;
    int mButtonMargin = 0;

private:
    DialogListener* mListener = nullptr;  // null: the application's
    [[nodiscard]] DialogListener* Listener() const;
    void EnsureFonts();
};

}  // namespace Tulo
