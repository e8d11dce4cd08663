/*
 * Builds, lays out, paints and drags a message box, and can hold its caller in a loop of host
 * steps until it is answered. The buttons are inserted in the manager beside the dialog, so
 * attaching, detaching, restacking, recolouring and moving must all be passed on to them. A click
 * comes back through ButtonClicked, which stores the result that WaitForResult polls.
 * GetPreferredHeight and Paint walk the same stack of header, lines and footer, so a spacing
 * changed in one belongs in the other.
 */
#include "framework/widgets/dialog.h"

#include "framework/widgets/widget_host.h"
#include "framework/fonts/sys_font.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/widgets/widget_manager.h"

#include <algorithm>

namespace Tulo {

namespace {

constexpr int kDialogColours[][3] = {{255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {255, 255, 255},
                                     {255, 255, 255}, {80, 80, 80},   {255, 255, 255}};
enum DialogColour { kHeader = 0, kLines = 1, kFooter = 2, kButtonLabel = 3, kButtonLabelHovered = 4, kDialogFace = 5, kDialogOutline = 6 };

Color DefaultColour(int index)
{
    return Color(kDialogColours[index][0], kDialogColours[index][1], kDialogColours[index][2]);
}

}  // namespace

DialogListener* NoDialogListener()
{
    static DialogListener none;
    return &none;
}

// The buttons must exist before the colours are set, since SetColourAt passes the label colours on
// to them. Without a button image the row is 24 high.
Dialog::Dialog(Image* frameImage, Image* buttonFrameImage, int dialogId, bool modal, const std::u16string& header,
               const std::u16string& lines, const std::u16string& footer, int buttonMode)
    : mFrameImage(frameImage),
      mHeader(header), mFooter(footer), mLines(lines), mButtonMode(buttonMode),
      mButtonHeight(buttonFrameImage ? buttonFrameImage->GetHeight() : 24), mDialogId(dialogId), mModal(modal)
{
    const auto button = [&](int id, const char16_t* label) {
        auto b = std::make_unique<DialogButton>(buttonFrameImage, id, this);
        b->mLabel = label;
        return b;
    };
    if (buttonMode == kYesNo) {
        mFirstButton = button(kFirstButton, u"YES");
        mSecondButton = button(kSecondButton, u"NO");
    } else if (buttonMode == kOkCancel) {
        mFirstButton = button(kFirstButton, u"OK");
        mSecondButton = button(kSecondButton, u"CANCEL");
    } else if (buttonMode == kFooterButton) {
        mFirstButton = button(kFirstButton, footer.c_str());
    }
    SetSeeThrough(true);
    SetTranslucent(true);
    // Without a button frame the labels stand on grey buttons: black, for this dialog only.
    int colours[7][3];
    std::copy(&kDialogColours[0][0], &kDialogColours[0][0] + 21, &colours[0][0]);
    if (!buttonFrameImage)
        for (const int i : {kButtonLabel, kButtonLabelHovered})
            colours[i][0] = colours[i][1] = colours[i][2] = 0;
    // In a constructor this call reaches Dialog's own SetColourAt, so indices 3 and 4 land on the
    // buttons as well.
    for (int i = 0; i < 7; ++i)
        SetColourAt(i, Color(colours[i][0], colours[i][1], colours[i][2]));
}

Dialog::~Dialog() = default;

void Dialog::AttachedToManager(WidgetManager* m)
{
    Widget::AttachedToManager(m);
    for (DialogButton* b : {mFirstButton.get(), mSecondButton.get()})
        if (b)
            m->InsertChild(b);
}

// Takes the buttons out with the dialog, or they would stay in the manager alone. The unique_ptrs
// still own them, ready for a later attach.
void Dialog::DetachedFromManager(WidgetManager* m)
{
    Widget::DetachedFromManager(m);
    for (DialogButton* b : {mFirstButton.get(), mSecondButton.get()})
        if (b)
            m->DetachChild(b);
}

// Puts the buttons back above the dialog after its place in the stack changed; otherwise the panel
// could cover them. Outside a manager there is no order to keep.
void Dialog::StackingChanged()
{
    if (!Manager())
        return;
    for (DialogButton* b : {mFirstButton.get(), mSecondButton.get()})
        if (b)
            Manager()->PlaceAbove(b, this);
}

// Dialog index 3 becomes the buttons' colour 0 and index 4 their colour 1; a button that does not
// exist is passed over.
void Dialog::SetColourAt(int index, const Color& colour)
{
    Widget::SetColourAt(index, colour);
    for (DialogButton* b : {mFirstButton.get(), mSecondButton.get()}) {
        if (!b)
            continue;
        if (index == kButtonLabel)
            b->SetColourAt(0, colour);
        else if (index == kButtonLabelHovered)
            b->SetColourAt(1, colour);
    }
}

// Button positions start from x and y because the buttons are the dialog's siblings. With width
// 300, content insets of 24, no background insets, gap 8 and margin 0, two buttons are (300 - 48 -
// 8) / 2 = 122 wide each, at x + 24 and x + 154, ending at x + 276.
void Dialog::SetBounds(int x, int y, int width, int height)
{
    Widget::SetBounds(x, y, width, height);
    const int left = mBackgroundInsets.left + mContentInsets.left;
    const int right = mBackgroundInsets.right + mContentInsets.right;
    const int bottom = mBackgroundInsets.bottom + mContentInsets.bottom;
    const int rowY = y + height - bottom - mButtonHeight;
    if (mFirstButton && !mSecondButton) {
        mFirstButton->SetBounds(x + left, rowY, width - left - right, mButtonHeight);
    } else if (mFirstButton && mSecondButton) {
        const int w = (width - left - right - 2 * mButtonMargin - mButtonGap) / 2;
        const int firstX = x + left + mButtonMargin;
        mFirstButton->SetBounds(firstX, rowY, w, mButtonHeight);
        mSecondButton->SetBounds(firstX + w + mButtonGap, rowY, w, mButtonHeight);
    }
}

void Dialog::EnsureFonts()
{
    if (!mHeaderFont)
        mHeaderFont = std::make_unique<SysFont>("Arial Unicode MS", 14, false, false, false);
    if (!mLinesFont)
        mLinesFont = std::make_unique<SysFont>("Arial Unicode MS", 12, false, false, false);
}

// Adds up the insets and the parts present, with a gap only where something stands above. A lone
// button 24 high, with content insets of 24 and no background insets, gives 48 + 8 + 24 = 80.
int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    int h = mContentInsets.top + mContentInsets.bottom + mBackgroundInsets.top + mBackgroundInsets.bottom;
    bool nothingAbove = true;
    if (!mHeader.empty()) {
        h += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        nothingAbove = false;
    }
    if (!mLines.empty()) {
        if (!nothingAbove)
            h += mHeaderSpacing;
        Graphics g;
        g.SetFont(mLinesFont.get());
        const int left = mBackgroundInsets.left + mContentInsets.left;
        const int right = mBackgroundInsets.right + mContentInsets.right;
        // The width less 4 is the one Paint wraps to; if they differed, the measured height could
        // be wrong.
        h += MeasureWrappedText(&g, width - left - right - 4, mLines, mLinesFont->GetLineSpacing() + mLineSpacingExtra);
        nothingAbove = false;
    }
    if (!mFooter.empty() && mButtonMode != kFooterButton) {
        if (!nothingAbove)
            h += 8;
        h += mHeaderFont->GetLineSpacing();
        nothingAbove = false;
    }
    if (mFirstButton) {
        if (!nothingAbove)
            h += 8;
        h += 8 + mButtonHeight;
    }
    return h;
}

void Dialog::Paint(Graphics* g)
{
    EnsureFonts();
    if (mFrameImage) {
        g->DrawImageBox(Rect{mBackgroundInsets.left, mBackgroundInsets.top,
                             mWidth - mBackgroundInsets.left - mBackgroundInsets.right,
                             mHeight - mBackgroundInsets.top - mBackgroundInsets.bottom},
                        mFrameImage);
    } else {
        g->SetColor(GetColourAt(kDialogOutline, DefaultColour(kDialogOutline)));
        g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
        g->SetColor(GetColourAt(kDialogFace, DefaultColour(kDialogFace)));
        g->FillRect(13, 13, mWidth - 26, mHeight - 26);
        // Two half-transparent strips make the shadow. The right one ends at mHeight - 12, where
        // the bottom one starts, so the corner is not darkened twice.
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
        g->FillRect(24, mHeight - 12, mWidth - 24, 12);
    }
    int y = mContentInsets.top + mBackgroundInsets.top;
    if (!mHeader.empty()) {
        y += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColourAt(kHeader));
        DrawCentredText(g, y, mHeader);
        y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mHeaderSpacing;
    }
    g->SetFont(mLinesFont.get());
    g->SetColor(GetColourAt(kLines));
    const int left = mBackgroundInsets.left + mContentInsets.left;
    const int right = mBackgroundInsets.right + mContentInsets.right;
    const int used = DrawWrappedText(g, Rect{left + 2, y, mWidth - left - right - 4, 0}, mLines,
                                     mLinesFont->GetLineSpacing() + mLineSpacingExtra, mLinesJustify);
    if (!mFooter.empty() && mButtonMode != kFooterButton) {
        y += used + 8 + mHeaderFont->GetLineSpacing();
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColourAt(kFooter));
        DrawCentredText(g, y, mFooter);
    }
}

// Looked up anew for each event, so a listener set late takes effect at once. The dialog's own
// comes first, then the host's, then the silent one.
DialogListener* Dialog::Listener() const
{
    if (mListener)
        return mListener;
    WidgetHost* host = Host();
    return host ? host->Listener() : NoDialogListener();
}

void Dialog::ButtonDown(int id)
{
    if (id == kFirstButton || id == kSecondButton)
        Listener()->DialogButtonDown(mDialogId, id);
}

void Dialog::ButtonClicked(int id)
{
    if (id != kFirstButton && id != kSecondButton)
        return;
    // Stored before the listener is told, so its handler already finds the result. No member is
    // used after the call.
    mResult = id;
    Listener()->DialogButtonClicked(mDialogId, id);
}

void Dialog::OnPress(int x, int y, int button, int clicks)
{
    if (clicks != 1)
        return;
    SetCursorKind(2);
    mDragging = true;
    mDragOffsetX = x;
    mDragOffsetY = y;
}

void Dialog::OnRelease(int x, int y, int button, int clicks)
{
    if (!mDragging)
        return;
    SetCursorKind(0);
    mDragging = false;
}

void Dialog::OnPointerDrag(int x, int y)
{
    if (!mDragging || !Manager())
        return;
    const int areaWidth = Manager()->GetWidth();
    const int areaHeight = Manager()->GetHeight();
    // Keeps the grabbed point under the pointer: at mX 100, grabbed at 30, a pointer at 50 gives
    // 120. The tests below let the dialog overhang an edge by 8.
    int nx = mX + x - mDragOffsetX;
    int ny = mY + y - mDragOffsetY;
    if (nx < -8)
        nx = -8;
    else if (nx + mWidth > areaWidth + 8)
        nx = areaWidth - mWidth + 8;
    if (ny < -8)
        ny = -8;
    else if (ny + mHeight > areaHeight + 8)
        ny = areaHeight - mHeight + 8;
    // Stopped by an edge, the dialog takes a new grab point: from mX 0 with offset 30, a pointer
    // at 10 asks for -20, gets -8, and the offset becomes 18. This must come before MoveTo changes
    // mX. The inner max keeps clamp's upper bound from falling below 8.
    mDragOffsetX = std::clamp(mX + x - nx, 8, std::max(8, mWidth - 9));
    mDragOffsetY = std::clamp(mY + y - ny, 8, std::max(8, mHeight - 9));
    MoveTo(nx, ny);
}

int Dialog::WaitForResult(bool remove)
{
    WidgetHost* host = Host();
    if (!host)
        return mResult;
    const int dialogId = mDialogId;
    // A step may remove and delete a dialog the application keeps: then only its id is safe to use.
    const bool kept = host->FindDialog(dialogId) == this;
    do {
        const bool running = host->RunStep();
        if (kept && host->FindDialog(dialogId) != this)
            return kNoResult;
        if (!running || !Manager())
            break;
    } while (mResult == kNoResult);
    // Copied first, since the removal may delete the dialog and mResult with it.
    const int result = mResult;
    if (remove)
        host->RemoveDialog(dialogId);
    return result;
}

}  // namespace Tulo
