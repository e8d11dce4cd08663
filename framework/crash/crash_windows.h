#pragma once
// The crash handler's windows, drawn with the framework's own dialogs in the game window: the
// error window with the report, the comment window, and the progress window that watches the
// upload (each frame, while the dialogs' loop keeps the window answering) and offers a retry
// after each failure. Used once the game window draws; before that the platform's box stands in.

#include "framework/crash/crash_report.h"
#include "framework/net/http_transfer.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/edit_widget.h"
#include "framework/widgets/list_widget.h"

#include <memory>
#include <string>

namespace Tulo {

class TuloAppBase;
class Font;
class ScrollbarWidget;

class CrashWindows : public EditListener, public ListListener {
public:
    static constexpr int kCommentLimit = 8191;  // characters of the user's comment

    enum class Outcome { kClosed, kAborted, kSent, kCancelled };

    explicit CrashWindows(TuloAppBase& app);
    ~CrashWindows() override;

    // Shows the report; with offerSend the user may comment on it and send it to form.address,
    // which fills form.userText. What the user chose in the end.
    Outcome Run(CrashReportForm& form, bool offerSend);

    // "Please Wait" with " ." for each of the counter's last decimal digit.
    [[nodiscard]] static std::u16string PleaseWaitText(int counter);

private:
    class ProgressWindow;
    // Error window → comment window; the comment, or false when the user did not go on.
    bool AskToSend(const CrashReportForm& form, bool offerSend);
    bool AskForComment(std::u16string& comment);
    Outcome Upload(const CrashReportForm& form);

    TuloAppBase& mApp;
    HTTPTransfer mTransfer;
    std::unique_ptr<Font> mReportFont;
};

}  // namespace Tulo
