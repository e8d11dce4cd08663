#pragma once
// A shell application over the headless services, not started, for tests of the layout editor:
// its widget tree, cursor and clipboard are real; the layout editor is published while it lives.
// Header-only, for corvel_tests.

#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/screens/screens_screen_system.h"
#include "corvel/shell/app.h"
#include "corvel/skins/path_manager.h"

#include "framework/widgets/widget_manager.h"
#include "framework/testing/app_parts_access.h"
#include "platform/headless/headless_window_system.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace kovra::corvel::testing {

// The services are built before the application that uses them.
struct HeadlessHost {
    platform::HeadlessServices m_host;
};

// A configuration name of the application's own: its settings files beside the test program,
// which other tests and another run of the same tests share, are removed once the application
// (which writes them as it goes) is gone.
class OwnConfigName {
public:
    OwnConfigName() : m_name("layout_editor_app_" + std::to_string(::getpid()) + "_" + std::to_string(++s_made)) {}
    ~OwnConfigName()
    {
        for (const char* suffix : {"", "_user"}) {
            std::error_code ignored;
            std::filesystem::remove(config_file_path(PathManager::process_path(), m_name, suffix), ignored);
        }
    }
    OwnConfigName(const OwnConfigName&) = delete;
    OwnConfigName& operator=(const OwnConfigName&) = delete;
    [[nodiscard]] const std::string& config_name() const { return m_name; }

private:
    static inline int s_made = 0;
    std::string m_name;
};

class LayoutEditorApp : private HeadlessHost, private OwnConfigName, public App {
public:
    LayoutEditorApp() : App(m_host.services)
    {
        set_config_name(OwnConfigName::config_name());
        Product().RunInsideAnotherProgram();
        Product().mSingleInstance = false;
        Tulo::testing::AppPartsAccess::SetStartLoadingThread(Loading(), false);
        Product().mProductName = "KovraLayoutEditorTest";
        CorvelVisualHoldersManager::set_instance(&visual_holders());
    }
    ~LayoutEditorApp() override { CorvelVisualHoldersManager::set_instance(nullptr); }

    bool is_finished() override { return false; }
    screens::ScreenSystem* create_screen_system() override { return &m_screens; }

    [[nodiscard]] CorvelVisualHoldersManager& editor() { return visual_holders(); }
    [[nodiscard]] Tulo::WidgetManager& widgets() { return *GetWidgetManager(); }

    [[nodiscard]] platform::HeadlessServices& host() { return m_host; }
    // The input the window procedure queued, handled as the loop does between its steps.
    void ProcessInput() { (void)ProcessDeferredInput(false); }

private:
    screens::ScreenSystem m_screens;
};

}  // namespace kovra::corvel::testing
