// The options box's full-screen box on a real SDL window, on a virtual X server of the test's own
// with and without a window manager; skipped only where Xvfb cannot start. The headless
// back-end's tests cover the rest.

#include "gui/menus/options_screen.h"
#include "gui/menus/tests/menus_fixture.h"

#include "base/config/config_store.h"
#include "corvel/controls/image_check_button.h"
#include "framework/display/display_interface.h"
#include "framework/testing/app_parts_access.h"
#include "platform/sdl/sdl_display_services.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/virtual_display.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace kovra::game::gui {
namespace {

class OptionsScreenOnSdl : public ::testing::TestWithParam<bool> {};

TEST_P(OptionsScreenOnSdl, FullScreenSwitchesTheWindowAndBack)
{
    const platform::testing::VirtualDisplay screen({.window_manager = GetParam()});
    if (!screen.started())
        GTEST_SKIP() << screen.failure();
    ASSERT_EQ(screen.manager_failure(), "");
    const platform::testing::ScopedEnvironment x_display("DISPLAY", screen.name());
    const platform::testing::ScopedEnvironment x_driver("SDL_VIDEODRIVER", "x11");
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config("KOVRA_CONFIG_HOME", (home / "config").string());
    (void)corvel::user_config().load((home / "config_user.cfg.xml").string());
    // Made before the application, which acts on them, and gone after it.
    const auto services = platform::make_sdl_services();
    ASSERT_NE(services, nullptr) << "SDL cannot open the display " << screen.name();
    const auto display = platform::make_sdl_display_services(*services->windows);
    {
        // The boxes' application runs on the real window.
        testing::MenusFixture m(services.get());
        auto& app = m.f.app;
        app.Window().SizeDrawingArea(320, 240);
        app.DisplayModes().UseDisplayDevices(display.get());
        app.MakeMainWindow();
        ASSERT_NE(app.DisplayModes().Display(), nullptr);
        // What SDL says of the window after the display showed a frame.
        const auto full_screen_shown = [&app] {
            app.PresentFrame(nullptr);
            SDL_PumpEvents();
            SDL_Window* window = SDL_GetWindowFromID(static_cast<Uint32>(app.Window().MainWindow()));
            return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        };
        ASSERT_FALSE(full_screen_shown());

        auto box = std::make_shared<OptionsScreen>(&m.f.system);
        m.push(box);
        m.click(box->full_screen_box());
        EXPECT_FALSE(app.Window().Windowed());
        EXPECT_TRUE(full_screen_shown());
        m.click(box->full_screen_box());
        EXPECT_TRUE(app.Window().Windowed());
        EXPECT_FALSE(full_screen_shown());
        Tulo::testing::AppPartsAccess::SetDisplay(app.DisplayModes(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Xvfb, OptionsScreenOnSdl, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithAWindowManager" : "WithoutAWindowManager";
                         });

}  // namespace
}  // namespace kovra::game::gui
