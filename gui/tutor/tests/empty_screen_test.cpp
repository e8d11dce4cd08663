// The tutorial overlay: the dark layer with the lessons' regions cut out, the black-and-white copy
// fading in and its regions copied from colour, and the end of the lesson when no tooltip is left.

#include "gui/tutor/empty_screen.h"

#include "corvel/screens/screen_control.h"
#include "framework/image/memory_image.h"
#include "gui/session/tests/session_fixture.h"
#include "gui/tutor/tests/tutor_fixture.h"
#include "gui/tutor/tutor.h"
#include "gui/tutor/tutor_tooltip.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::game::gui {
namespace {

std::shared_ptr<Tulo::MemoryImage> filled(int w, int h, std::uint32_t pixel)
{
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(w, h);
    std::fill_n(image->GetBits(), w * h, pixel);
    image->MarkBitsChanged();
    return image;
}

std::uint32_t alpha_at(const Tulo::MemoryImage& image, int x, int y)
{
    return const_cast<Tulo::MemoryImage&>(image).GetBits()[y * image.GetWidth() + x] >> 24;
}

// A host screen on the stack with a tutor over a fake mini-game, so that the overlay's end shows
// as the game's pause count.
struct OverlayPlay {
    explicit OverlayPlay(std::string_view skin = "<menu/>") : screens(skin), host(&screens.system)
    {
        screens.system.session_controller()->push_screen(host.screen);
        screens.tick();
        tutor = std::make_unique<Tutor>(screens.system.session_controller().get(), &host);
    }
    ~OverlayPlay() { screens.system.session_controller()->clear_screens(); }
    std::shared_ptr<EmptyScreen> push(int alpha)
    {
        auto overlay = std::make_shared<EmptyScreen>(&screens.system, tutor.get(), alpha);
        screens.system.session_controller()->push_modal_screen(overlay);
        return overlay;
    }

    testing::SessionFixture screens;
    game::testing::FakeMiniGameHost host;
    std::unique_ptr<Tutor> tutor;
};

TEST(EmptyScreen, WithoutTooltipsItPopsOnItsFirstFrameAndEndsTheLessonOnce)
{
    OverlayPlay p;
    p.host.game.time = 4.0f;
    auto overlay = p.push(150);
    p.screens.tick();  // pushed and calculated: nothing is enabled
    EXPECT_EQ(p.host.game.pauses, 0);  // it ended before it took the input: the game never paused
    EXPECT_EQ(p.tutor->last_lesson_end(), 4.0f);
    p.screens.tick();
    p.screens.tick();
    EXPECT_NE(p.screens.system.top_screen(), overlay.get());
    EXPECT_EQ(p.host.game.pauses, 0);
}

// For a moment after it comes up the overlay leaves the input to the screen below and the game
// runs on: a press the player was making as the lesson opened is theirs. Then it takes the input
// and the game pauses until the lesson ends; a button held keeps it waiting, up to a limit.
TEST(EmptyScreen, TakesTheInputAfterAMomentAndNotUnderAHeldButton)
{
    const struct {
        const char* what;
        bool held;
        int ticks_free;  // 17 ms ticks during which the input still goes below
    } cases[] = {
        {"nothing held", false, 23},  // 0.4 s
        {"a button held", true, 470},  // the limit, 8 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OverlayPlay p;
        p.host.game.left = c.held;
        auto overlay = p.push(150);
        auto item = std::make_shared<TutorTooltip>("menu/tutor/tooltip");
        overlay->add_item(item);
        for (int i = 0; i < c.ticks_free; ++i) {
            p.screens.tick();
            ASSERT_FALSE(overlay->takes_input()) << "tick " << i;
            EXPECT_FALSE(overlay->control().is_enabled());
            EXPECT_EQ(p.host.game.pauses, 0);
        }
        p.screens.tick();
        EXPECT_TRUE(overlay->takes_input());
        EXPECT_TRUE(overlay->control().is_enabled());
        EXPECT_EQ(p.host.game.pauses, 1);
        item->close();
        p.screens.tick();
        EXPECT_EQ(p.host.game.pauses, 0);
    }
}

TEST(EmptyScreen, DarkLayerKeepsTheRegionsBrightUnderTheirMasks)
{
    OverlayPlay p;
    auto overlay = p.push(150);
    const struct {
        math::Point2i position;
        std::uint32_t mask_pixel;
    } regions[] = {
        {{10, 10}, 0xFF000000u},   // fully bright
        {{30, 10}, 0x80000000u},   // half: 150 x 127 / 255 rounded
        {{-2, -2}, 0xFF000000u},   // partly off the screen: the rest is skipped
    };
    for (const auto& r : regions) {
        auto item = std::make_shared<TutorTooltip>("menu/tutor/tooltip");
        item->set_region({r.position, filled(4, 4, r.mask_pixel)});
        overlay->add_item(item);
    }
    const Tulo::MemoryImage& dark = *overlay->dark_layer();
    EXPECT_EQ(dark.GetWidth(), 1024);
    const struct {
        int x, y;
        std::uint32_t alpha;
    } cases[] = {{5, 5, 150}, {10, 10, 0}, {13, 13, 0}, {14, 14, 150}, {31, 12, 75}, {0, 0, 0}, {1, 1, 0}, {2, 2, 150}};
    for (const auto& c : cases)
        EXPECT_EQ(alpha_at(dark, c.x, c.y), c.alpha) << c.x << ',' << c.y;
    EXPECT_EQ(overlay->items().size(), 3u);
}

TEST(EmptyScreen, BlackAndWhiteFadesInOverItsTimeAndStopsAtFull)
{
    OverlayPlay p(R"(<menu><empty_screen fading_screen_below_type="fading_to_black_and_white">
  <fading_to_black_and_white time="0.5"/></empty_screen></menu>)");
    auto overlay = p.push(150);
    auto item = std::make_shared<TutorTooltip>("menu/tutor/tooltip");
    overlay->add_item(item);
    ASSERT_EQ(overlay->fade_type(), EmptyScreen::FadeType::black_and_white);
    ASSERT_NE(overlay->gray_image(), nullptr);
    // 17 ms a tick: 29 ticks are 0.493 s, the 30th passes half a second.
    for (int i = 0; i < 29; ++i)
        p.screens.tick();
    EXPECT_GT(overlay->gray_alpha(), 240.0f);
    EXPECT_LT(overlay->gray_alpha(), 255.0f);
    for (int i = 0; i < 10; ++i)
        p.screens.tick();
    EXPECT_EQ(overlay->gray_alpha(), 255.0f);
}

// A press made as the lesson came plays on below: meanwhile the overlay covers nothing with its
// copies, and when it takes the input it takes them again, so that they hold what the press did,
// and fades them in from the start.
TEST(EmptyScreen, APressInItsFirstMomentHasTheCopiesTakenAgainWhenItTakesTheInput)
{
    OverlayPlay p(R"(<menu><empty_screen fading_screen_below_type="fading_to_black_and_white">
  <fading_to_black_and_white time="0.5"/></empty_screen></menu>)");
    p.host.game.left = true;
    auto overlay = p.push(150);
    overlay->add_item(std::make_shared<TutorTooltip>("menu/tutor/tooltip"));
    const Tulo::MemoryImage* first = overlay->gray_image();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 40; ++i)  // 0.68 s: the fade would be over
        p.screens.tick();
    ASSERT_FALSE(overlay->takes_input());
    p.host.game.left = false;
    p.screens.tick();
    ASSERT_TRUE(overlay->takes_input());
    EXPECT_NE(overlay->gray_image(), first);
    EXPECT_LT(overlay->gray_alpha(), 255.0f * 0.017f / 0.5f + 1.0f);
}

TEST(CopyUnderMask, BlendsTheSourceInByTheMaskAndClips)
{
    const struct {
        std::uint32_t mask;
        std::uint32_t expect;
    } cases[] = {
        {0x00000000u, 0xFF808080u},  // keeps the destination
        {0xFF000000u, 0xFF2040C0u},  // copies the source
        // (d * 127 + s * 128) >> 8 per channel.
        {0x80000000u, ((255u * 127 + 255u * 128) >> 8) << 24 | ((0x80u * 127 + 0x20u * 128) >> 8) << 16 |
                          ((0x80u * 127 + 0x40u * 128) >> 8) << 8 | ((0x80u * 127 + 0xC0u * 128) >> 8)},
    };
    for (const auto& c : cases) {
        auto destination = filled(8, 8, 0xFF808080u);
        auto source = filled(8, 8, 0xFF2040C0u);
        copy_under_mask(*destination, *source, {6, -1}, *filled(4, 4, c.mask));
        EXPECT_EQ(destination->GetBits()[0 * 8 + 6], c.expect) << std::hex << c.mask;
        EXPECT_EQ(destination->GetBits()[2 * 8 + 7], c.expect) << std::hex << c.mask;
        EXPECT_EQ(destination->GetBits()[3 * 8 + 6], 0xFF808080u);  // below the mask
        EXPECT_EQ(destination->GetBits()[0 * 8 + 5], 0xFF808080u);  // left of it
    }
    // Copies of different sizes: nothing changes.
    auto destination = filled(8, 8, 0xFF808080u);
    copy_under_mask(*destination, *filled(4, 4, 0xFF000000u), {0, 0}, *filled(2, 2, 0xFF000000u));
    EXPECT_EQ(destination->GetBits()[0], 0xFF808080u);
}

}  // namespace
}  // namespace kovra::game::gui
