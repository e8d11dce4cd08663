// The loop of the application's own modal boxes (message boxes, the demo's dialogs): the game
// stands still, the window's input events go straight to the box's widgets (never to the
// screens), and the box is drawn and shown each frame. Nothing here is queued, recorded or
// played back.
#include "framework/app/tulo_app_base.h"

#include "framework/widgets/dialog.h"
#include "framework/widgets/widget_manager.h"

namespace Tulo {

namespace {

// Below the box nothing is ticked, hit or focused: the game waits for the answer.
constexpr FlagAdjust kPopupAdjust{0, TREE_TICK | TREE_POINTER | TREE_FOCUS};

}  // namespace

bool TuloAppBase::DeliverPopupEvent(const platform::WindowEvent& event)
{
    const auto* given = std::get_if<InputEvent>(&event);
    if (!given || given->window != mWindowState.MainWindow()) {
        DispatchWindowEvent(event);
        return true;
    }
    InputEvent input = *given;
    switch (input.kind) {
    case InputKind::close:
        // Closing the window while a box is up closes the box; the close itself follows.
        mServices.windows->post_event(input);
        return false;
    case InputKind::mouse_move:
    case InputKind::button_down:
    case InputKind::button_up:
        mWidgetManager->PointerMoved(input.x, input.y);
        if (input.kind != InputKind::mouse_move)
            FeedWidgets(input);
        return true;
    case InputKind::wheel:
    case InputKind::key_down:
    case InputKind::key_up:
        FeedWidgets(input);
        return true;
    case InputKind::character:
        if (input.has(kSystemKey))
            break;
        FeedWidgets(input);
        return true;
    default:
        break;
    }
    MainWindowInput(input);  // with the popup flag set, nothing of it is queued
    return true;
}

int AppDialogs::RunPopupDialog(Dialog* dialog, Widget* focus)
{
    if (!dialog)
        return Dialog::kNoResult;
    WidgetManager& widgets = *mApp.GetWidgetManager();
    mApp.EnterSystemPopup();
    if (dialog->GetWidth() == 0) {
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
        platform::WindowEvent event;
        bool closed = false;
        while (!closed && !mApp.RunState().Shutdown() && mApp.Services().windows->next_event(event))
            closed = !mApp.DeliverPopupEvent(event);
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
    mApp.LeaveSystemPopup();
    return result;
}

}  // namespace Tulo
