/*
 * Runs the dialogue with the user after a fault: shows the report, asks for a comment, then
 * uploads and offers a retry after a failed connection. Run drives the steps in order, and each
 * returns early when the user declines, so the upload is reached only after both dialogs were
 * accepted. Every dialog is a local object run modally through the application's dialog manager.
 * The one transfer member is shared by the upload loop, which starts and clears it, and the
 * progress window, which polls it and can cancel it.
 */
#include "framework/crash/crash_windows.h"

#include "framework/app/tulo_app_base.h"
#include "framework/fonts/sys_font.h"
#include "framework/widgets/scrollbar_widget.h"
#include "framework/widgets/widget_manager.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <algorithm>

namespace Tulo {

namespace {

enum CrashDialogId : int { kErrorWindow = -0x4352, kCommentWindow, kProgressWindow, kReportList };

constexpr char16_t kErrorIntro[] = u"An unexpected error has occured!";
constexpr char16_t kCommentIntro[] = u"Please help out by providing as much information as you can about this crash.";
constexpr char16_t kFailure[] = u"Failed to connect to server.";
constexpr int kDotPeriod = 1000;  // ms per step of the "Please Wait" dots

// A dialog of the crash handler: labelled buttons, centred in the game area.
void Arrange(TuloAppBase& app, Dialog& dialog, int width, int height, const char16_t* first, const char16_t* second)
{
    // The labels are touched only when there is a second button, so a one-button dialog keeps the
    // label from its constructor and may be passed null here.
    dialog.SetListener(NoDialogListener());
    if (dialog.mSecondButton) {
        dialog.mFirstButton->mLabel = first;
        dialog.mSecondButton->mLabel = second;
    }
    // Clamping to the game area keeps the centred position from going negative: 520 wide in an 800
    // wide window lands at x = 140, in a 400 wide one at x = 0 with width 400.
    width = std::min(width, app.Window().Width());
    height = std::min(height, app.Window().Height());
    dialog.SetBounds((app.Window().Width() - width) / 2, (app.Window().Height() - height) / 2, width, height);
}

// Where the dialog's own texts end and its buttons begin: the room for the widgets between.
Rect ContentArea(Dialog& dialog)
{
    // The preferred height depends on the dialog's width, so Arrange must have set the bounds
    // first. When the dialog was clamped to a small window, the returned height can shrink to
    // nothing or below.
    constexpr int kGap = 8;
    const int top = dialog.GetPreferredHeight(dialog.GetWidth()) - dialog.mContentInsets.bottom - 2 * kGap -
                    dialog.mButtonHeight + kGap;
    const int left = dialog.mContentInsets.left;
    const int bottom = dialog.GetHeight() - dialog.mContentInsets.bottom - dialog.mButtonHeight - kGap;
    return {left, top, dialog.GetWidth() - 2 * left, bottom - top};
}

std::u16string ToWide(const std::string& text) { return platform::ansi_to_utf16(text); }

}  // namespace

// Watches the transfer each tick: it ends the dialog once the upload has finished, was cancelled
// or failed. Its button cancels the transfer; the transfer's end then closes the window.
class CrashWindows::ProgressWindow : public Dialog {
public:
    ProgressWindow(TuloAppBase& app, HTTPTransfer& transfer)
        : Dialog(nullptr, nullptr, kProgressWindow, true, u"Submitting Report", PleaseWaitText(0), u"Abort",
                 Dialog::kFooterButton),
          mApp(app), mTransfer(transfer), mStart(app.Now())
    {
    }

    void Tick() override
    {
        Dialog::Tick();
        // Whole steps since the window was made: 2500 ms gives 2. The text is rebuilt and redrawn
        // only when the step changes, not on every tick.
        const int counter = static_cast<int>((mApp.Now() - mStart) / kDotPeriod);
        if (counter != mCounter) {
            mCounter = counter;
            mLines = PleaseWaitText(counter);
            Invalidate();
        }
        const std::int32_t result = mTransfer.TransferResult();
        if (result != HTTPTransfer::kIdle && result != HTTPTransfer::kInProgress)
            mResult = result;
    }

    void ButtonClicked(int id) override
    {
        if (id == kFirstButton)
            mTransfer.CancelTransfer();
    }

private:
    TuloAppBase& mApp;
    HTTPTransfer& mTransfer;
    std::uint32_t mStart;
    int mCounter = 0;
};

CrashWindows::CrashWindows(TuloAppBase& app)
    : mApp(app), mTransfer(&app), mReportFont(std::make_unique<SysFont>("Courier New", 8, false, false, false))
{
}

CrashWindows::~CrashWindows() = default;

std::u16string CrashWindows::PleaseWaitText(int counter)
{
    std::u16string text = u"Please Wait";
    // The dots start over every ten steps: counter 3 gives three dots, 9 gives nine, 10 none
    // again.
    for (int i = 0; i < counter % 10; ++i)
        text += u" .";
    return text;
}

CrashWindows::Outcome CrashWindows::Run(CrashReportForm& form, bool offerSend)
{
    // The fault hid the window; the report is shown in it again, in front and taking the input
    // (the activation messages are not dispatched while the windows' own loop runs).
    mApp.Services().windows->show_window(mApp.Window().MainWindow(), platform::ShowCommand::show_normal);
    mApp.Services().windows->set_foreground(mApp.Window().MainWindow());
    mApp.GetWidgetManager()->WindowFocusGained();
    mApp.SetCursorKind(0);
    // False both when the user declined and when sending was not offered, so kClosed covers the
    // two cases.
    if (!AskToSend(form, offerSend))
        return Outcome::kClosed;
    std::u16string comment;
    if (!AskForComment(comment))
        return Outcome::kAborted;
    form.userText = platform::utf16_to_utf8(comment);
    return Upload(form);
}

bool CrashWindows::AskToSend(const CrashReportForm& form, bool offerSend)
{
    Dialog window(nullptr, nullptr, kErrorWindow, true, u"Fatal Error!", kErrorIntro, offerSend ? u"" : u"Close Now",
                  offerSend ? Dialog::kOkCancel : Dialog::kFooterButton);
    Arrange(mApp, window, 520, 400, u"Send Report", u"Close Now");

    // The report, line by line, in a list the user can scroll.
    ListWidget report(kReportList, mReportFont.get(), this);
    report.SetRowHeight(mReportFont->GetLineSpacing() + 1);
    ScrollbarWidget bar(kReportList, &report);
    report.LinkScrollbar(&bar);
    std::size_t start = 0;
    // Splits at '\n' and drops a trailing '\r'. Blank lines stay as empty rows, but a final line
    // break adds no row: "a\r\n\r\nb\r\n" gives "a", "" and "b".
    while (start < form.report.size()) {
        std::size_t end = form.report.find('\n', start);
        if (end == std::string::npos)
            end = form.report.size();
        std::string line = form.report.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        (void)report.InsertRow(ToWide(line), false);
        start = end + 1;
    }
    const Rect area = ContentArea(window);
    constexpr int kBarWidth = 16;
    window.InsertChild(&report);
    window.InsertChild(&bar);
    bar.ArrangeParts(area.x + area.width - kBarWidth, area.y, kBarWidth, area.height);
    // The range is set once all rows are in and before the list gets its bounds, which pass the
    // page size on to the bar.
    bar.SetMaximum(report.RowCount());
    report.SetBounds(area.x, area.y, area.width - kBarWidth, area.height);  // tells the bar its page

    const int result = mApp.Dialogs().RunPopupDialog(&window);
    // The list and the bar are locals declared after the window, so they are destroyed before it;
    // detaching them keeps the window from holding pointers to dead widgets.
    window.DetachChild(&bar);
    window.DetachChild(&report);
    // The lone "Close Now" button also reports kFirstButton, so the result counts as consent only
    // when sending was offered.
    return offerSend && result == Dialog::kFirstButton;
}

bool CrashWindows::AskForComment(std::u16string& comment)
{
    Dialog window(nullptr, nullptr, kCommentWindow, true, u"Error Details", kCommentIntro, u"", Dialog::kOkCancel);
    Arrange(mApp, window, 520, 260, u"Continue", u"Abort");
    EditWidget field(kCommentWindow, this);
    field.SetMaxLength(kCommentLimit);
    const Rect area = ContentArea(window);
    window.InsertChild(&field);
    field.SetBounds(area.x, area.y + (area.height - 26) / 2, area.width, 26);
    const int result = mApp.Dialogs().RunPopupDialog(&window, &field);
    window.DetachChild(&field);
    // Filled even when the user aborts; Run uses it only after a true result.
    comment = field.Text();
    return result == Dialog::kFirstButton;
}

CrashWindows::Outcome CrashWindows::Upload(const CrashReportForm& form)
{
    // Built once and reused, so every retry posts the same bytes.
    const std::string request = BuildCrashReportRequest(form);
    for (;;) {
        mTransfer.BeginTransfer(form.address, request);
        {
            // The inner scope destroys the window, which refers to the transfer, before the result
            // is handled and the retry box opens.
            ProgressWindow window(mApp, mTransfer);
            // The size is set first because the next call reads it back as the wanted width and
            // height, then centres the window.
            window.SetBounds(0, 0, 320, window.GetPreferredHeight(320));
            Arrange(mApp, window, window.GetWidth(), window.GetHeight(), nullptr, nullptr);
            (void)mApp.Dialogs().RunPopupDialog(&window);
        }
        const std::int32_t result = mTransfer.TransferResult();
        if (result == HTTPTransfer::kFinished)
            return Outcome::kSent;
        if (result == HTTPTransfer::kAborted || result == HTTPTransfer::kInProgress) {
            mTransfer.CancelTransfer();  // the window was closed under a running upload
            return Outcome::kCancelled;
        }
        // Reached only for a failed transfer; its state is cleared before the loop begins the next
        // attempt.
        mTransfer.ClearTransfer();
        if (mApp.ShowMessageBoxW(kFailure, u"Connection Failed", platform::mb_retrycancel) != platform::id_retry)
            return Outcome::kCancelled;
    }
}

}  // namespace Tulo
