/*
 * Turns the widgets' questions into calls on the application and its parts: sound levels, timing,
 * window state, dialogs and run state. The host keeps nothing but the reference to the
 * application, so an answer is read at the moment of the call.
 */
#include "framework/app/app_widget_host.h"

#include "framework/app/tulo_app_base.h"

namespace Tulo {

void AppWidgetHost::SetCursorKind(int kind) { mApp.SetCursorKind(kind); }
int AppWidgetHost::CursorKind() const { return mApp.GetCursorKind(); }
AppSoundLevels* AppWidgetHost::Sounds() { return &mApp.SoundLevels(); }
int AppWidgetHost::FrameTimeMs() const { return mApp.Timing().FrameTime(); }
void AppWidgetHost::PutClipboardText(const std::u16string& text) { mApp.PutClipboardText(text); }
std::u16string AppWidgetHost::ReadClipboardText() { return mApp.ReadClipboardText(); }
bool AppWidgetHost::Uses3D() const { return mApp.IsDisplay3D(); }
bool AppWidgetHost::InForeground() const { return mApp.Window().Active() && !mApp.Window().Minimized(); }
WidgetManager* AppWidgetHost::Widgets() { return mApp.GetWidgetManager(); }

DialogListener* AppWidgetHost::Listener() { return &mApp; }
Dialog* AppWidgetHost::FindDialog(int dialogId) { return mApp.Dialogs().FindDialog(dialogId); }
void AppWidgetHost::RemoveDialog(int dialogId) { mApp.Dialogs().RemoveDialogById(dialogId); }
// The shutdown flag is read after the step, so a shutdown that began within the step already
// answers false.
bool AppWidgetHost::RunStep() { return mApp.PumpStep(nullptr) && !mApp.RunState().Shutdown(); }

}  // namespace Tulo
