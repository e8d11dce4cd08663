// The options box's full-screen box on a real SDL window: it runs only where a display exists
// (X11 or Wayland) and is skipped elsewhere; the headless back-end's tests cover the rest.

#include "gui/menus/options_screen.h"
#include "gui/menus/tests/menus_fixture.h"

#include "base/config/config_store.h"
#include "corvel/controls/image_check_button.h"
#include "framework/app/tulo_app_base.h"
#include "framework/display/display_interface.h"
#include "platform/sdl/sdl_display_services.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace kovra::game::gui {
namespace {

// The application with the window's making and the loop's step open to the test.
class OptionsApp : public Tulo::TuloAppBase {
public:
    using TuloAppBase::TuloAppBase;
    using TuloAppBase::MakeMainWindow;
    using TuloAppBase::PresentFrame;
};

TEST(OptionsScreenOnSdl, FullScreenSwitchesTheWindowAndBack)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "no display here";
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config("KOVRA_CONFIG_HOME", (home / "config").string());
    (void)corvel::user_config().load((home / "config_user.cfg.xml").string());
    testing::MenusFixture m;
    const auto services = platform::make_sdl_services();
    if (!services)
        GTEST_SKIP() << "SDL cannot open the display";
    const auto display = platform::make_sdl_display_services(*services->windows);
    {
        // Made after the fixture's application: the options box acts on this one.
        OptionsApp app(*services);
        app.Window().SetWidth(320);
        app.Window().SetHeight(240);
        app.DisplayModes().mDisplayServices = display.get();
        app.MakeMainWindow();
        ASSERT_NE(app.DisplayModes().mDisplay, nullptr);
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
        app.DisplayModes().mDisplay.reset();
    }
}

}  // namespace
}  // namespace kovra::game::gui
