// The loop of the application's own modal boxes (message boxes, the demo's dialogs): the game
// stands still, the window's input goes straight to the box, and the box is drawn and shown each
// frame. Nothing here is queued, recorded or played back.
#include "framework/app/tulo_app_base.h"

#include "framework/widgets/dialog.h"
#include "framework/widgets/widget_manager.h"
#include "platform/window_messages.h"

namespace Tulo {

namespace {

// Below the box nothing is ticked, hit or focused: the game waits for the answer.
constexpr FlagAdjust kPopupAdjust{0, TREE_TICK | TREE_POINTER | TREE_FOCUS};

int ClickCodeOf(std::uint32_t message)
{
    switch (message) {
    case platform::wm_lbuttondown: case platform::wm_lbuttonup: return kClickLeft;
    case platform::wm_lbuttondblclk: return kClickLeftDouble;
    case platform::wm_rbuttondown: case platform::wm_rbuttonup: return kClickRight;
    case platform::wm_rbuttondblclk: return kClickRightDouble;
    default: return kClickMiddle;
    }
}

}  // namespace

bool TuloAppBase::DeliverPopupMessage(const platform::WindowMessage& message)
{
    WidgetManager& widgets = *mWidgetManager;
    const std::uint32_t m = message.message;
    if (message.window != mWindowState.MainWindow()) {
        MainWindowProc(message);
        return true;
    }
    if (m == platform::wm_close) {
        // Closing the window while a box is up closes the box; the close itself follows.
        mServices.windows->post_message(message);
        return false;
    }
    if (m >= platform::wm_mousemove && m <= platform::wm_mbuttondblclk) {
        int x = platform::signed_low_word(message.lparam);
        int y = platform::signed_high_word(message.lparam);
        MapToGameArea(x, y);
        widgets.PointerMoved(x, y);
        switch (m) {
        case platform::wm_lbuttondown: case platform::wm_lbuttondblclk: case platform::wm_rbuttondown:
        case platform::wm_rbuttondblclk: case platform::wm_mbuttondown:
            widgets.PointerPressed(x, y, ClickCodeOf(m));
            break;
        case platform::wm_lbuttonup: case platform::wm_rbuttonup: case platform::wm_mbuttonup:
            widgets.PointerReleased(x, y, ClickCodeOf(m));
            break;
        default:
            break;
        }
        return true;
    }
    switch (m) {
    case platform::wm_mousewheel:
        widgets.WheelTurned(platform::signed_high_word(static_cast<std::intptr_t>(message.wparam)) / platform::wheel_delta);
        return true;
    case platform::wm_keydown:
    case platform::wm_syskeydown:
        widgets.KeyPressed(static_cast<int>(message.wparam));
        return true;
    case platform::wm_keyup:
    case platform::wm_syskeyup:
        widgets.KeyReleased(static_cast<int>(message.wparam));
        return true;
    case platform::wm_char:
        widgets.CharTyped(static_cast<int>(message.wparam));
        return true;
    default:
        MainWindowProc(message);  // with the popup flag set, nothing of it is queued
        return true;
    }
}

int AppDialogs::RunPopupDialog(Dialog* dialog, Widget* focus)
{
    if (!dialog)
        return Dialog::kNoResult;
    WidgetManager& widgets = *mApp.GetWidgetManager();
    mApp.EnterSystemPopup();
    if (dialog->mWidth == 0) {
        const AppWindow& window = mApp.Window();
        const int width = window.Width() / 2;
        dialog->SetBounds((window.Width() - width) / 2, window.Height() / 5, width, dialog->GetPreferredHeight(width));
    }
    widgets.InsertChild(dialog);
    widgets.PushModalBase(dialog, kPopupAdjust);
    if (focus)
        widgets.SetFocusTo(focus);
    widgets.InvalidateTree();
    const auto frame = static_cast<std::uint32_t>(mApp.Timing().FrameTime() > 0 ? mApp.Timing().FrameTime() : 10);
    while (dialog->mResult == Dialog::kNoResult && !mApp.RunState().Shutdown() && !mApp.RunState().UnwindLoops()) {
        platform::WindowMessage message;
        bool closed = false;
        while (!closed && !mApp.RunState().Shutdown() && mApp.Services().windows->next_message(message))
            closed = !mApp.DeliverPopupMessage(message);
        if (closed || !mApp.Services().windows->window_exists(mApp.Window().MainWindow()))
            break;
        widgets.TickAll();
        if (mApp.DrawDirtyWidgets())
            mApp.PresentFrame(nullptr);
        mApp.Services().clock->sleep_ms(frame);
    }
    const int result = dialog->mResult;
    widgets.DetachChild(dialog);
    widgets.PopModalBase(dialog);
    widgets.InvalidateTree();
    widgets.ForgetKeyRecords();  // the popup's keys were never the screens'
    mApp.LeaveSystemPopup();
    return result;
}

}  // namespace Tulo
