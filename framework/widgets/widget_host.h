#pragma once
// What the widgets ask of the application that runs them: the cursor, the clipboard, the
// dialogs it keeps and its steps while a dialog waits. The widgets sit below the application and
// know it by name only, as their manager's application; the application answers
// (app/widget_host.cpp).

#include <string>

namespace Tulo {

class Dialog;
class DialogListener;
class TuloAppBase;
class WidgetManager;

void SetAppCursorKind(TuloAppBase& app, int kind);
void PutAppClipboardText(TuloAppBase& app, const std::u16string& text);
[[nodiscard]] std::u16string ReadAppClipboardText(TuloAppBase& app);
[[nodiscard]] bool AppUses3D(const TuloAppBase& app);
// Active and not minimised.
[[nodiscard]] bool AppInForeground(const TuloAppBase& app);
// The widgets of the application's window (null before the window has them).
[[nodiscard]] WidgetManager* AppWidgetManager(TuloAppBase& app);

[[nodiscard]] DialogListener* AppDialogListener(TuloAppBase& app);
[[nodiscard]] Dialog* FindAppDialog(TuloAppBase& app, int dialogId);
void RemoveAppDialog(TuloAppBase& app, int dialogId);
// One step of the application's loop; false when the loop ends or the application shuts down.
[[nodiscard]] bool RunAppStep(TuloAppBase& app);

}  // namespace Tulo
