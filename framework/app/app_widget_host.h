#pragma once
// The application's answers to what its widgets ask (widgets/widget_host.h). Owned by the
// application, which hands it to its widget manager.

#include "framework/widgets/widget_host.h"

namespace Tulo {

class AppWidgetHost final : public WidgetHost {
public:
    explicit AppWidgetHost(TuloAppBase& app) : mApp(app) {}

    void SetCursorKind(int kind) override;
    int CursorKind() const override;
    AppSoundLevels* Sounds() override;
    int FrameTimeMs() const override;
    void PutClipboardText(const std::u16string& text) override;
    std::u16string ReadClipboardText() override;
    bool Uses3D() const override;
    bool InForeground() const override;
    WidgetManager* Widgets() override;
    DialogListener* Listener() override;
    Dialog* FindDialog(int dialogId) override;
    void RemoveDialog(int dialogId) override;
    bool RunStep() override;

private:
    TuloAppBase& mApp;
};

}  // namespace Tulo
