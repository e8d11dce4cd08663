/*
 * Runs the SDL window system on SDL's dummy video driver, so windows and events are tested with no
 * display. Both tests choose the driver, make the services, create a window and read the queue
 * empty. One then posts a notice through the window system, the other pushes raw SDL events, and
 * both check what next_event hands back. Where SDL cannot start they are skipped, not failed.
 */
#include "platform/sdl/sdl_window_system.h"

#include "platform/testing/scoped_environment.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(SdlWindowSystem, WindowsAndMessagesOnTheDummyDriver)
{
    // Set before make_sdl_services, because SDL reads the variable when its video part starts.
    // Being declared first, it also outlives the services.
    const platform::testing::ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    const auto services = platform::make_sdl_services();
    if (!services)
        GTEST_SKIP() << "SDL cannot start here";
    auto& windows = *services->windows;
    const auto main = windows.create_window({.title = u"Тест", .x = 10, .y = 20, .client_width = 320, .client_height = 200});
    ASSERT_NE(main, platform::no_window);
    EXPECT_TRUE(windows.window_exists(main));
    EXPECT_EQ(windows.client_rect_on_screen(main).width(), 320);

    platform::WindowEvent event;
    // Creating a window may queue events of its own. They are read away here, so that the next
    // event read is the one posted below.
    while (windows.next_event(event)) {
    }
    const auto close = platform::InputEvent::notice(platform::InputKind::close).to(main);
    windows.post_event(close);
    ASSERT_TRUE(windows.next_event(event));
    EXPECT_EQ(event, platform::WindowEvent{close});
    // The default handling of a close notice destroys the window, so this test has no
    // destroy_window at its end.
    windows.default_window_proc(close);
    EXPECT_FALSE(windows.window_exists(main));
}

// SDL's events become typed input events at once: the point mapped into the game, the double
// click its own code, a key with Alt a system key with its character left to the system, text
// as characters.
TEST(SdlWindowSystem, SdlEventsBecomeTypedInputEvents)
{
    using platform::InputEvent;
    using platform::InputKind;
    const platform::testing::ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    const auto services = platform::make_sdl_services();
    if (!services)
        GTEST_SKIP() << "SDL cannot start here";
    auto& windows = *services->windows;
    const auto main = windows.create_window({.client_width = 640, .client_height = 480});
    ASSERT_NE(main, platform::no_window);
    // The game's 320 x 240 picture shown twice as large.
    windows.set_pointer_mapping(main, {0, 0, 640, 480}, {0, 0, 320, 240});
    platform::WindowEvent event;
    while (windows.next_event(event)) {
    }

    // SDL_Event is a union, so all of it is cleared first: the fields not set below, such as the
    // key's repeat count, then read as zero.
    std::vector<SDL_Event> sent(6);
    for (SDL_Event& e : sent)
        std::memset(&e, 0, sizeof e);
    sent[0].type = SDL_MOUSEMOTION;
    sent[0].motion = {SDL_MOUSEMOTION, 0, main, 0, 0, 100, 60, 0, 0};
    sent[1].type = SDL_MOUSEBUTTONDOWN;
    // The 2 is SDL's click count, which makes this press a double click.
    sent[1].button = {SDL_MOUSEBUTTONDOWN, 0, main, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 2, 0, 100, 60};
    sent[2].type = SDL_MOUSEBUTTONUP;
    sent[2].button = {SDL_MOUSEBUTTONUP, 0, main, 0, SDL_BUTTON_RIGHT, SDL_RELEASED, 1, 0, 8, 4};
    sent[3].type = SDL_KEYDOWN;
    sent[3].key.windowID = main;
    sent[3].key.state = SDL_PRESSED;
    sent[3].key.keysym.sym = SDLK_a;
    sent[3].key.keysym.mod = KMOD_LALT;
    sent[4].type = SDL_KEYUP;
    sent[4].key.windowID = main;
    sent[4].key.keysym.sym = SDLK_ESCAPE;
    sent[5].type = SDL_TEXTINPUT;
    sent[5].text.windowID = main;
    std::strcpy(sent[5].text.text, "\xC3\xA9");  // é
    // By reference, because SDL_PushEvent writes the time into the event it is given and the loop
    // further down compares with that time.
    for (SDL_Event& e : sent)
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

    std::vector<InputEvent> got;
    while (windows.next_event(event))
        if (const auto* input = std::get_if<InputEvent>(&event); input && !input->is_notice())
            got.push_back(*input);  // the window's own notices (focus, exposure) aside
    // Fatal on a mismatch, since the lines below index all six. It also shows that Alt+A brought
    // no character event along.
    ASSERT_EQ(got.size(), 6u);
    // Each keeps the time SDL gave its event (SDL_PushEvent stamps it), however late it is read;
    // the rest is compared below.
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].time_ms, sent[i].common.timestamp) << i;
        got[i].time_ms = 0;
    }
    EXPECT_EQ(got[0].kind, InputKind::mouse_move);
    EXPECT_EQ(got[0].window, main);
    EXPECT_EQ(got[0].x, 50);
    EXPECT_EQ(got[0].y, 30);
    EXPECT_EQ(got[1].kind, InputKind::button_down);
    EXPECT_EQ(got[1].button, platform::kClickLeftDouble);
    EXPECT_EQ(got[1].x, 50);
    EXPECT_EQ(got[2].kind, InputKind::button_up);
    EXPECT_EQ(got[2].button, platform::kClickRight);
    EXPECT_EQ(got[2].y, 2);
    EXPECT_EQ(got[3], InputEvent::press(InputKind::key_down, platform::letter_key('A'), platform::kSystemKey).to(main));
    EXPECT_EQ(got[4], InputEvent::press(InputKind::key_up, platform::vk_escape).to(main));
    EXPECT_EQ(got[5], InputEvent::typed(u'\u00E9').to(main));
    windows.destroy_window(main);
}

}  // namespace
