// The application's answers to what its widgets ask (widgets/widget_host.h).
#include "framework/widgets/widget_host.h"

#include "framework/app/tulo_app_base.h"

namespace Tulo {

void SetAppCursorKind(TuloAppBase& app, int kind) { app.SetCursorKind(kind); }
// Does nothing while a demo plays back, because PutClipboardText returns early then.
void PutAppClipboardText(TuloAppBase& app, const std::u16string& text) { app.PutClipboardText(text); }
std::u16string ReadAppClipboardText(TuloAppBase& app) { return app.ReadClipboardText(); }
bool AppUses3D(const TuloAppBase& app) { return app.IsDisplay3D(); }
bool AppInForeground(const TuloAppBase& app) { return app.Window().mActive && !app.Window().mMinimized; }
// The application keeps ownership; callers only borrow the pointer.
WidgetManager* AppWidgetManager(TuloAppBase& app) { return app.mWidgetManager.get(); }

DialogListener* AppDialogListener(TuloAppBase& app) { return &app; }
Dialog* FindAppDialog(TuloAppBase& app, int dialogId) { return app.Dialogs().FindDialog(dialogId); }
void RemoveAppDialog(TuloAppBase& app, int dialogId) { app.Dialogs().RemoveDialogById(dialogId); }
// The shutdown flag is read after the step, so a step that begins the shutdown already answers
// false. When PumpStep itself answers false, the flag is not consulted.
bool RunAppStep(TuloAppBase& app) { return app.PumpStep(nullptr) && !app.RunState().mShutdown; }

}  // namespace Tulo
