#include "platform/sdl/sdl_window_system.h"

#include "platform/testing/scoped_environment.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlWindowSystem, WindowsAndMessagesOnTheDummyDriver)
{
    const platform::testing::ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    const auto services = platform::make_sdl_services();
    if (!services)
        GTEST_SKIP() << "SDL cannot start here";
    auto& windows = *services->windows;
    const auto main = windows.create_window({.title = u"Тест", .x = 10, .y = 20, .client_width = 320, .client_height = 200});
    ASSERT_NE(main, platform::no_window);
    EXPECT_TRUE(windows.window_exists(main));
    EXPECT_EQ(windows.client_rect_on_screen(main).width(), 320);

    platform::WindowMessage m;
    while (windows.next_message(m)) {
    }
    windows.post_message({main, platform::wm_close, 0, 0});
    ASSERT_TRUE(windows.next_message(m));
    EXPECT_EQ(m, (platform::WindowMessage{main, platform::wm_close, 0, 0}));
    windows.default_window_proc(m);
    EXPECT_FALSE(windows.window_exists(main));
}

}  // namespace
