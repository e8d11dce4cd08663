#pragma once
// What the widgets ask of the application that runs them: the cursor, the clipboard, its sound
// levels and update step, the dialogs it keeps and its steps while a dialog waits. The widgets sit below the application;
// the application implements this face (app/app_widget_host.h) and hands it to its widget manager.

#include <string>

namespace Tulo {

class Dialog;
class DialogListener;
class AppSoundLevels;
class WidgetManager;

class WidgetHost {
public:
    virtual ~WidgetHost() = default;

    // The cursor of the kind (0 arrow, 1 hand, 2 drag, 3 text), and the kind shown.
    virtual void SetCursorKind(int kind) = 0;
    [[nodiscard]] virtual int CursorKind() const = 0;
    // The application's sound levels, which the controls' sounds play in (known here by name only).
    [[nodiscard]] virtual AppSoundLevels* Sounds() = 0;
    // Milliseconds of the application's update step.
    [[nodiscard]] virtual int FrameTimeMs() const = 0;
    virtual void PutClipboardText(const std::u16string& text) = 0;
    [[nodiscard]] virtual std::u16string ReadClipboardText() = 0;
    [[nodiscard]] virtual bool Uses3D() const = 0;
    // Active and not minimised.
    [[nodiscard]] virtual bool InForeground() const = 0;
    // The widgets of the application's window (null before the window has them).
    [[nodiscard]] virtual WidgetManager* Widgets() = 0;

    // The listener of the application's dialogs, its dialogs by id, and one step of its loop while
    // a dialog waits (false when the loop ends or the application shuts down).
    [[nodiscard]] virtual DialogListener* Listener() = 0;
    [[nodiscard]] virtual Dialog* FindDialog(int dialogId) = 0;
    virtual void RemoveDialog(int dialogId) = 0;
    [[nodiscard]] virtual bool RunStep() = 0;
};

}  // namespace Tulo
