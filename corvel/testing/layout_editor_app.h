#pragma once
// A shell application over the headless services, not started, for tests of the layout editor:
// its widget tree, cursor and clipboard are real; the layout editor is published while it lives.
// Header-only, for corvel_tests.

#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/screens/screen_system.h"
#include "corvel/shell/app.h"

#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_window_system.h"

namespace kovra::corvel::testing {

// The services are built before the application that uses them.
struct HeadlessHost {
    platform::HeadlessServices m_host;
};

class LayoutEditorApp : private HeadlessHost, public App {
public:
    LayoutEditorApp() : App(m_host.services)
    {
        Product().SetCommandLineRead(true);
        Product().SetWorkingFolder({});
        Product().SetSingleInstance(false);
        Loading().mStartLoadingThread = false;
        Product().SetProductName("KovraLayoutEditorTest");
        CorvelVisualHoldersManager::set_instance(&visual_holders());
    }
    ~LayoutEditorApp() override { CorvelVisualHoldersManager::set_instance(nullptr); }

    bool is_finished() override { return false; }
    screens::ScreenSystem* create_screen_system() override { return &m_screens; }

    [[nodiscard]] CorvelVisualHoldersManager& editor() { return visual_holders(); }
    [[nodiscard]] Tulo::WidgetManager& widgets() { return *mWidgetManager; }

    [[nodiscard]] platform::HeadlessServices& host() { return m_host; }

private:
    screens::ScreenSystem m_screens;
};

}  // namespace kovra::corvel::testing
