// The application's dialogs by id, its message boxes (its own dialogs in the game window once the
// window draws, the platform's box before, none where nobody answers), fatal messages and the
// screen saver's error file.
#include "framework/app/tulo_app_base.h"

#include "framework/util/format_text.h"
#include "framework/util/text_utils.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/widget_manager.h"
#include "base/log/log.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <algorithm>
#include <ctime>
#include <list>
#include <utility>
#include <cstdio>

namespace Tulo {

// Keeps the application's dialogs by id and turns message boxes and fatal messages into whichever
// form can be shown at the moment. The id map and the order list hold the same pointers, so
// AttachDialog enters a dialog in both, and DetachDialog, reached through RemoveDialog, takes it
// out of both. Message boxes meet in ShowMessageBoxW, which picks the screen saver's file, a
// default answer, an own dialog or the system's box. Between TakeOverMessageBoxes and
// GiveBackMessageBoxes, boxes raised through the platform layer arrive there too.
Dialog* AppDialogs::DetachDialog(int id)
{
    const auto it = mDialogMap.find(id);
    if (it == mDialogMap.end())
        return nullptr;
    Dialog* dialog = it->second;
    mDialogOrder.remove(dialog);
    mDialogMap.erase(it);
    return dialog;
}

// Empties both containers and hands over the pointers in the order they were attached. Nothing is
// detached from the widgets or deleted here, so that is left to the caller.
std::list<Dialog*> AppDialogs::TakeAllDialogs()
{
    mDialogMap.clear();
    return std::exchange(mDialogOrder, {});
}

namespace {

// Deletes a removed dialog once the loop level that removed it has ended.
struct DialogDeletion : DeferredDelete {
    explicit DialogDeletion(Dialog* d) : dialog(d) {}
    std::unique_ptr<Dialog> dialog;
};

// How a message-box style maps onto the dialog's two buttons.
struct BoxButtons {
    int mode;
    const char* firstKey;
    const char16_t* firstText;
    const char* secondKey;
    const char16_t* secondText;
    int firstAnswer;
    int secondAnswer;
    // Stands in for a press when the popup ends with neither button: a yes/no box closed that way
    // answers id_no, a plain OK box id_ok.
    int closedAnswer;  // the box was closed without a button
};

// Gives null for styles with more than two buttons, which sends ShowMessageBoxW on to the system's
// box. The tables are static, so the returned pointer stays valid.
const BoxButtons* ButtonsOf(std::uint32_t style)
{
    static const BoxButtons kOk{Dialog::kFooterButton, "DIALOG_BUTTON_OK", u"OK", nullptr, nullptr,
                                platform::id_ok, platform::id_ok, platform::id_ok};
    static const BoxButtons kOkCancel{Dialog::kOkCancel, "DIALOG_BUTTON_OK", u"OK", "DIALOG_BUTTON_CANCEL", u"CANCEL",
                                      platform::id_ok, platform::id_cancel, platform::id_cancel};
    static const BoxButtons kYesNo{Dialog::kYesNo, "DIALOG_BUTTON_YES", u"YES", "DIALOG_BUTTON_NO", u"NO",
                                   platform::id_yes, platform::id_no, platform::id_no};
    static const BoxButtons kRetryCancel{Dialog::kOkCancel, "DIALOG_BUTTON_RETRY", u"RETRY", "DIALOG_BUTTON_CANCEL",
                                         u"CANCEL", platform::id_retry, platform::id_cancel, platform::id_cancel};
    switch (style & platform::mb_buttons_mask) {
    case platform::mb_ok: return &kOk;
    case platform::mb_okcancel: return &kOkCancel;
    case platform::mb_yesno: return &kYesNo;
    case platform::mb_retrycancel: return &kRetryCancel;
    default: return nullptr;  // three buttons: only the platform's box has them
    }
}

// A dialog id no game dialog uses, for the boxes of the application's own.
constexpr int kMessageBoxDialogId = -0x4D42;

}  // namespace

Dialog* TuloAppBase::CreateDialogObject(int id, bool modal, const std::u16string& title, const std::u16string& text,
                                        const std::u16string& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, modal, title, text, footer, buttonMode);
}

Dialog* AppDialogs::FindDialog(int id) const
{
    const auto it = mDialogMap.find(id);
    return it == mDialogMap.end() ? nullptr : it->second;
}

void AppDialogs::AttachDialog(int id, Dialog* dialog)
{
    if (!dialog)
        return;
    // An id names one dialog at a time: a dialog already under this id is removed and scheduled
    // for deletion before the new one takes its place.
    RemoveDialogById(id);
    // Width 0 means that nobody has laid the dialog out yet. In an 800 by 600 window it becomes
    // 400 wide at x 200, y 120, with the height it prefers for that width.
    if (dialog->GetWidth() == 0) {
        const AppWindow& window = mApp.Window();
        const int width = window.Width() / 2;
        dialog->SetBounds((window.Width() - width) / 2, window.Height() / 5, width, dialog->GetPreferredHeight(width));
    }
    mDialogMap[id] = dialog;
    mDialogOrder.push_back(dialog);
    mApp.GetWidgetManager()->InsertChild(dialog);
    // The modal base is pushed after the dialog has joined the widget tree, and the application
    // hears of it last. RemoveDialog has to undo both steps.
    if (dialog->IsModal()) {
        mApp.GetWidgetManager()->PushModalBase(dialog);
        mApp.OnModalDialogOpened(dialog);
    }
}

bool AppDialogs::RemoveDialogById(int id)
{
    return mApp.RemoveDialog(id, true, true);
}

// Returns false when the id is unknown. With destroy false the dialog lives on and belongs to the
// caller; with removeFromWidgets false as well, it even stays in the widget tree.
bool TuloAppBase::RemoveDialog(int id, bool removeFromWidgets, bool destroy)
{
    Dialog* dialog = mDialogs.DetachDialog(id);
    if (!dialog)
        return false;
    // A dialog removed before anybody answered must not go on reading as unanswered, so it gets
    // result 0.
    if (dialog->mResult == Dialog::kNoResult)
        dialog->mResult = 0;
    // Destroying implies detaching, because the widget tree would otherwise keep a pointer to a
    // deleted dialog.
    if (removeFromWidgets || destroy)
        mWidgetManager->DetachChild(dialog);
    if (dialog->IsModal()) {
        OnModalDialogClosed(dialog);
        mWidgetManager->PopModalBase(dialog);
    }
    // Deletion is put off because the removal may come from the dialog's own button handler, which
    // still has to return through the object.
    if (destroy)
        DeleteWidgetLater(std::make_unique<DialogDeletion>(dialog));
    return true;
}

// Folds dialog and button into one button id: for dialog 5 the first button reports 2005 and the
// second 3005. Other buttons are ignored. DialogButtonClicked uses the same numbers, so a press
// and its click match.
void TuloAppBase::DialogButtonDown(int dialogId, int buttonId)
{
    if (buttonId == Dialog::kFirstButton)
        ButtonDown(dialogId + 2000);
    else if (buttonId == Dialog::kSecondButton)
        ButtonDown(dialogId + 3000);
}

void TuloAppBase::DialogButtonClicked(int dialogId, int buttonId)
{
    if (buttonId == Dialog::kFirstButton)
        ButtonClicked(dialogId + 2000);
    else if (buttonId == Dialog::kSecondButton)
        ButtonClicked(dialogId + 3000);
}

void TuloAppBase::EnterSystemPopup()
{
    // The boxes are drawn in the game window, so no flip to the system's surface is needed.
    mDialogs.SetInSystemPopup(true);
}

void TuloAppBase::LeaveSystemPopup()
{
    mDialogs.SetInSystemPopup(false);
    ResetUpdateTimer(false);  // the time spent in the box is not caught up
    ClearKeyStates();
    // The box may have taken the mouse release that belonged to a press in the game window. The
    // press is therefore ended by hand and the capture given up, or a widget would stay held down.
    if (mWidgetManager->mHeldButtons != 0 || mWidgetManager->mPressedButtons != 0) {
        mWidgetManager->ReleasePressed();
        mWidgetManager->mHeldButtons = 0;
        mServices.windows->release_capture();
    }
}

// Tests run from the cheapest to the most dependent: the widget manager must exist before its
// screen image can be asked for. Without that image an own dialog would have nothing to be drawn
// on.
bool AppDialogs::CanShowOwnDialogs() const
{
    // The window is shown and draws once the loop runs.
    const AppRunState& run = mApp.RunState();
    return !run.Shutdown() && run.Running() && mApp.Window().MainWindow() != platform::no_window && mApp.GetWidgetManager() &&
           mApp.GetWidgetManager()->ScreenImage() != nullptr;
}

int TuloAppBase::ShowMessageBoxW(const std::u16string& text, const std::u16string& title, std::uint32_t flags)
{
    // A screen saver shows no box: the text goes to the error file and the answer is id_ok
    // whatever buttons were asked for.
    if (mRunState.ScreenSaverMode()) {
        AppendScreensaverError(Narrow(text));
        return platform::id_ok;
    }
    const std::string text8 = platform::utf16_to_utf8(text);
    const std::string title8 = platform::utf16_to_utf8(title);
    // Logged before the box: its text stays known however the box ends.
    kovra::LogChannel& log = (flags & 0xF0u) == platform::mb_iconerror ? kovra::error_log : kovra::info_log;
    log << "message box \"" << title8 << "\": " << text8 << std::endl;
    const BoxButtons* buttons = ButtonsOf(flags);
    int answer = platform::id_none;
    if (!SomeoneAnswersBoxes()) {
        answer = platform::message_box_default_answer(flags);
        platform::output_debug_string(title8 + ": " + text8 + "\n(answered " + platform::message_box_button_text(answer) +
                                      ": nobody answers a box in this run)\n");
    } else if (buttons && mDialogs.CanShowOwnDialogs() && OnMainThread()) {
        const auto label = [&](const char* key, const char16_t* text) { return mProduct.GetString(key, text); };
        Dialog box(nullptr, nullptr, kMessageBoxDialogId, true, title, text,
                   buttons->mode == Dialog::kFooterButton ? label(buttons->firstKey, buttons->firstText) : u"",
                   buttons->mode);
        box.SetListener(NoDialogListener());
        // A one-button box got its label as the footer text above; with two buttons the labels are
        // set on the button widgets instead.
        if (buttons->mode != Dialog::kFooterButton) {
            box.mFirstButton->mLabel = label(buttons->firstKey, buttons->firstText);
            box.mSecondButton->mLabel = label(buttons->secondKey, buttons->secondText);
        }
        const int result = mDialogs.RunPopupDialog(&box);
        answer = result == Dialog::kFirstButton    ? buttons->firstAnswer
                 : result == Dialog::kSecondButton ? buttons->secondAnswer
                                                   : buttons->closedAnswer;
    } else if (OnMainThread()) {
        // Entering and leaving the popup state touches timers, key states and widgets, so only the
        // main thread does it; another thread shows the bare box.
        EnterSystemPopup();
        answer = SystemMessageBox(text8, title8, flags);
        LeaveSystemPopup();
    } else {
        answer = SystemMessageBox(text8, title8, flags);
    }
    kovra::info_log << "message box \"" << title8 << "\" answered " << answer << std::endl;
    return answer;
}

int TuloAppBase::SystemMessageBox(const std::string& text, const std::string& title, std::uint32_t flags)
{
    // A window hidden by the close-down cannot own a box that is to be seen.
    const platform::WindowHandle owner = mRunState.Shutdown() ? platform::no_window : mWindowState.MainWindow();
    // Once the handler is installed, platform::message_box would lead back into ShowMessageBoxW
    // and from there to this method without end. The window service is asked directly instead.
    if (mDialogs.TookOverMessageBoxes())
        return mServices.windows->show_message_box(text, title, flags, owner);
    // The process-wide box takes the 8-bit code page, as MessageBoxA does.
    return platform::message_box(platform::utf8_to_ansi(text).c_str(), platform::utf8_to_ansi(title).c_str(), flags,
                                 reinterpret_cast<void*>(std::uintptr_t{owner}));
}

void AppDialogs::TakeOverMessageBoxes()
{
    // A second call must not save this object's own handler as the previous one, or
    // GiveBackMessageBoxes could no longer restore the real one.
    if (mPreviousBoxHandler)
        return;
    mPreviousBoxHandler = platform::set_message_box_handler(
        [this](const char* text, const char* caption, std::uint32_t style, void*) {
            return mApp.ShowMessageBoxW(platform::ansi_to_utf16(text), platform::ansi_to_utf16(caption), style);
        });
}

// The screen saver is tested before the close-down, so its errors reach the file even while the
// application is ending.
void TuloAppBase::ShowFatalW(const std::u16string& text)
{
    if (mRunState.ScreenSaverMode()) {
        AppendScreensaverError(Narrow(text));
        return;
    }
    if (mRunState.Shutdown())
        return;  // no box once the close-down has begun
    (void)ShowMessageBoxW(text, mProduct.GetString("FATAL_ERROR", u"FATAL ERROR"), platform::mb_iconerror);
}

void TuloAppBase::ShowFatalA(const std::string& text)
{
    ShowFatalW(platform::ansi_to_utf16(text));
}

void TuloAppBase::AppendScreensaverError(const std::string& text)
{
    // The first successful write of a run replaces the old file and later ones append. The flag is
    // set only after the file has opened, so a failed attempt does not make the next one append to
    // an old run's text.
    std::FILE* file = std::fopen("ScrError.txt", mScreensaverErrorWritten ? "a+" : "w");
    if (!file)
        return;
    mScreensaverErrorWritten = true;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string line = FormatText("%s %02d:%02d:%02d %u\n", text.c_str(), local.tm_hour, local.tm_min, local.tm_sec,
                                        static_cast<unsigned>(Now()));
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

// Must run before this object goes away, since the installed handler holds its address. The reset
// makes a second call harmless and lets TakeOverMessageBoxes work again.
void AppDialogs::GiveBackMessageBoxes()
{
    if (mPreviousBoxHandler)
        (void)platform::set_message_box_handler(std::move(*mPreviousBoxHandler));
    mPreviousBoxHandler.reset();
}

}  // namespace Tulo
