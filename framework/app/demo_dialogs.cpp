// The dialogs of demo playback, drawn in the game window while the playback stands still: the
// jump to a time before the demo's end, the list of markers still ahead, and the playback's
// sound switch.
#include "framework/app/tulo_app_base.h"

#include "framework/fonts/sys_font.h"
#include "framework/util/format_text.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/edit_widget.h"
#include "framework/widgets/list_widget.h"
#include "framework/widgets/scrollbar_widget.h"
#include "platform/registry_store.h"
#include "platform/text.h"
#include "platform/window_messages.h"

#include <vector>

namespace Tulo {

namespace {

// AskJumpTime returns these two values, and the marker list writes kOk into the dialog's mResult
// when a marker is chosen. Button results are compared with the Dialog constants instead.
enum DialogAnswer : int { kOk = 1, kCancel = 2 };
constexpr int kEditHeight = 24;
constexpr int kListHeight = 200;

// Return in the field answers the dialog as its default button does, Escape cancels.
class JumpFieldListener : public EditListener {
public:
    explicit JumpFieldListener(Dialog& dialog) : m_dialog(dialog) {}
    // AskJumpTime compares the result of the popup with kFirstButton, so Return leads down the
    // same path as the Ok button.
    void OnReturnPressed(int, const std::u16string&) override { m_dialog.mResult = Dialog::kFirstButton; }
    bool FilterKey(int, int keyCode) override
    {
        if (keyCode == platform::vk_escape)
            m_dialog.mResult = Dialog::kSecondButton;
        return true;
    }

private:
    Dialog& m_dialog;
};

// A double click on a row chooses its marker. The row number indexes the updates directly, so rows
// and updates have to be filled in the same order.
class MarkerListListener : public ListListener {
public:
    // The updates may still be empty here: they are held by reference and filled afterwards. They
    // and the target must outlive the listener.
    MarkerListListener(Dialog& dialog, const std::vector<std::int32_t>& updates, std::int32_t& target, std::int32_t now)
        : m_dialog(dialog), m_updates(updates), m_target(target), m_now(now)
    {
    }
    void OnRowClicked(int, int row, int clicks) override
    {
        // A single click chooses nothing, and a row number outside the list, negative ones
        // included, is dropped before it is used as an index.
        if (clicks < 2 || row < 0 || row >= static_cast<int>(m_updates.size()))
            return;
        if (m_updates[static_cast<std::size_t>(row)] > m_now) {
            m_target = m_updates[static_cast<std::size_t>(row)];
            m_dialog.mResult = kOk;
        }
    }

private:
    Dialog& m_dialog;
    const std::vector<std::int32_t>& m_updates;
    std::int32_t& m_target;
    std::int32_t m_now;
};

// Room below the dialog's texts for one child of the given height, placed there.
void MakeRoomFor(TuloAppBase& app, Dialog& dialog, Widget& child, int childHeight)
{
    const int width = app.Window().Width() / 2;
    // The height is measured at the width the dialog will get, since the texts wrap to it.
    const int textHeight = dialog.GetPreferredHeight(width);
    const int height = textHeight + childHeight + 8;
    dialog.SetBounds((app.Window().Width() - width) / 2, app.Window().Height() / 5, width, height);
    const int left = dialog.mBackgroundInsets.left + dialog.mContentInsets.left;
    const int right = dialog.mBackgroundInsets.right + dialog.mContentInsets.right;
    // Measured up from the dialog's lower edge: with a height of 300, bottom insets of 10 and 20
    // and buttons 30 high this is 240, so a child 24 high stands from 208 to 232, 8 above the
    // buttons.
    const int buttonsTop = height - dialog.mBackgroundInsets.bottom - dialog.mContentInsets.bottom - dialog.mButtonHeight;
    child.SetBounds(left, buttonsTop - 8 - childHeight, width - left - right, childHeight);
}

}  // namespace

// Answers kOk once the typed time is stored and made the jump target, kCancel with both left as
// they were.
int TuloAppBase::AskJumpTime()
{
    Dialog dialog(nullptr, nullptr, 0, true, u"Jump To Time", u"", u"", Dialog::kOkCancel);
    dialog.SetListener(NoDialogListener());
    dialog.mFirstButton->mLabel = u"Ok";
    dialog.mSecondButton->mLabel = u"Cancel";
    JumpFieldListener fieldListener(dialog);
    EditWidget field(100, &fieldListener);
    field.SetMaxLength(500);
    char stored[1000] = {};
    std::uint32_t type = 0;
    // One byte is held back, so the zeroed array ends in a zero even when the value fills it.
    std::uint32_t length = sizeof(stored) - 1;
    // The stored length counts the terminating zero, so the text is cut at its first zero by way
    // of c_str().
    if (mSettings.ReadRegValueUser("DemoJumpTime", &type, stored, &length) && type == platform::reg_sz)
        field.SetContent(platform::ansi_to_utf16(std::string(stored, std::min<std::uint32_t>(length, sizeof(stored) - 1)).c_str()), true);
    dialog.InsertChild(&field);
    MakeRoomFor(*this, dialog, field, kEditHeight);
    const int result = mDialogs.RunPopupDialog(&dialog, &field);
    // The field is declared after the dialog and destroyed before it, so it is taken out first.
    dialog.DetachChild(&field);
    if (result != Dialog::kFirstButton)
        return kCancel;
    mDemo.ApplyDemoJumpTime(platform::utf16_to_ansi(field.Text()));
    return kOk;
}

void TuloAppBase::ShowDemoMarkerList()
{
    Dialog dialog(nullptr, nullptr, 0, true, u"Marker List", u"", u"CLOSE", Dialog::kFooterButton);
    dialog.SetListener(NoDialogListener());
    SysFont font("Tahoma", 8, false, false, false);
    std::vector<std::int32_t> updates;
    // Starts as the target already set; without a choice no other value could be written back.
    std::int32_t target = mDemo.JumpTarget();
    MarkerListListener listener(dialog, updates, target, mTiming.UpdateCount());
    ListWidget list(100, &font, &listener);
    const std::int32_t frame = mTiming.FrameTime() > 0 ? mTiming.FrameTime() : 10;
    for (const auto& [name, update] : mDemo.Markers()) {
        if (update <= mTiming.UpdateCount())
            continue;
        // Rows show the time left from the marker to the demo's end, the same measure the jump
        // dialog takes. Length 30000, marker at 12000 and frames of 10 ms give 180 seconds, shown
        // as 00:03:00.
        const std::int64_t seconds = static_cast<std::int64_t>(mDemo.Length() - update) * frame / 1000;
        list.InsertRow(platform::ansi_to_utf16(FormatText("%s (%02d:%02d:%02d)", name.c_str(), static_cast<int>(seconds / 3600),
                                                        static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60))),
                       false);
        updates.push_back(update);
    }
    ScrollbarWidget bar(0, &list);
    list.LinkScrollbar(&bar);
    dialog.InsertChild(&list);
    MakeRoomFor(*this, dialog, list, kListHeight);
    dialog.InsertChild(&bar);
    // The bar takes the rightmost 16 units of the list while the list still has its full width;
    // narrowing the list first would put the bar 16 units too far left.
    bar.ArrangeParts(list.GetX() + list.GetWidth() - 16, list.GetY(), 16, list.GetHeight());
    list.SetBounds(list.GetX(), list.GetY(), list.GetWidth() - 16, list.GetHeight());
    bar.SetMaximum(list.RowCount());
    if (mDialogs.RunPopupDialog(&dialog, &list) == kOk)
        mDemo.SetJumpTarget(target);
    dialog.DetachChild(&bar);
    dialog.DetachChild(&list);
}

}  // namespace Tulo
