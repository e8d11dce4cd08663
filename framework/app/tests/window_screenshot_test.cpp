// The screenshot key in a real window: the application with SDL's windows and display (on SDL's
// dummy video driver, so no screen is needed), its keys going through the window system's queue
// and the main loop as in the program.

#include "framework/util/application_data_folder.h"
#include "framework/app/tulo_app_base.h"
#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/surface/dd_image.h"
#include "framework/testing/png_reading.h"
#include "platform/sdl/sdl_display_services.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The application with the window's making and the loop's step open to the test.
class ScreenshotApp : public Tulo::TuloAppBase {
public:
    using TuloAppBase::TuloAppBase;
    using TuloAppBase::MakeMainWindow;
    using TuloAppBase::ProcessStep;
};

TEST(WindowScreenshot, TheScreenshotKeySavesWhatTheWindowShows)
{
    const platform::testing::ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    const platform::testing::TempDir data;
    const platform::testing::TempDir config;
    const platform::testing::ScopedEnvironment configHome("KOVRA_CONFIG_HOME", config.path().string());
    const auto services = platform::make_sdl_services();
    if (!services)
        GTEST_SKIP() << "SDL cannot start here";
    const auto displayServices = platform::make_sdl_display_services(*services->windows);
    Tulo::SetApplicationDataFolder(data.path().string() + "/");
    {
        ScreenshotApp app(*services);
        app.Product().mRegistryKey = "Kovra\\WindowScreenshot";
        app.Window().SizeDrawingArea(64, 48);
        app.DisplayModes().UseDisplayDevices(displayServices.get());
        app.MakeMainWindow();
        ASSERT_NE(app.DisplayModes().Display(), nullptr);
        Tulo::DDImage* screen = app.DisplayModes().Display()->GetFrameImage();
        ASSERT_NE(screen, nullptr);
        Tulo::Graphics g(screen);
        g.SetColor(Tulo::Color(0, 160, 0));
        g.FillRect(0, 0, 64, 48);
        g.SetColor(Tulo::Color(250, 200, 0));
        g.FillRect(20, 10, 5, 5);

        // Ctrl+Alt+K switches the developer keys on; F11 takes the screenshot.
        const struct {
            std::uintptr_t key;
            bool down;
        } keys[] = {{platform::vk_control, true}, {platform::vk_menu, true}, {'K', true}, {'K', false},
                    {platform::vk_menu, false},   {platform::vk_control, false}, {0x7A, true}, {0x7A, false}};
        // One key at a time, as a hand presses them: each is handled before the next arrives.
        for (const auto& k : keys) {
            services->windows->post_event(Tulo::InputEvent::press(k.down ? Tulo::InputKind::key_down : Tulo::InputKind::key_up,
                                                                  static_cast<std::uint32_t>(k.key))
                                              .to(app.Window().MainWindow()));
            for (int step = 0; step < 20 && (step == 0 || !app.Window().DeferredInput().empty()); ++step)
                ASSERT_TRUE(app.ProcessStep());
        }
        const auto shot = data.path() / "_screenshots/image1.png";
        EXPECT_TRUE(app.RunState().DebugKeysOn());
        ASSERT_TRUE(std::filesystem::exists(shot));
        const auto picture = Tulo::testing::ReadPng(shot.string());
        ASSERT_EQ(picture.width, 64);
        ASSERT_EQ(picture.height, 48);
        EXPECT_EQ(picture.pixels[0], 0xFF00A000u);
        EXPECT_EQ(picture.pixels[12 * 64 + 22], 0xFFFAC800u);
    }
    Tulo::SetApplicationDataFolder("");
}

}  // namespace
