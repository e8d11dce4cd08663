/*
 * Checks that the comics screen turns captions, then panels, and ends after the last one. The
 * fixture writes two small pictures to a temporary folder and supplies the panel places and
 * captions as skin and text strings. Some tests call on_next() on a screen that was not pushed, so
 * no time passes; others push it and tick, to see flying and fading happen by themselves.
 */
#include "gui/story/comics_screen.h"

#include "gui/session/tests/session_fixture.h"
#include "gui/story/tests/story_clicks.h"

#include "framework/image/png_writer.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

// Two panels: panel 0 has no plain caption but two numbered ones, panel 1 one plain caption.
constexpr const char* kComicsTexts = R"(<menu><page text0_0="First" text0_1="Second" text1="Third"/></menu>)";
constexpr const char* kComicsCommon = R"(<menu><comics position_y="10"><text char_appear_speed="0"/></comics>
  <page><fragment0 position="0;0" dimensions="20;10"/><fragment1 position="20;0" dimensions="20;10"/></page></menu>)";

struct ComicsFixture {
    ComicsFixture() : f("<menu/>", kComicsCommon, kComicsTexts)
    {
        // Both files get the same 8 by 4 picture, since the tests look at panel places and
        // captions and not at pixels.
        const std::vector<std::uint32_t> pixels(8 * 4, 0xFF3366CCu);
        for (const char* name : {"image0.png", "image1.png"})
            EXPECT_TRUE(Tulo::SavePng((dir.path() / name).string(), pixels.data(), 8, 4));
    }

    platform::testing::TempDir dir;
    testing::SessionFixture f;
};

TEST(ComicsScreen, TurnsCaptionsThenPanelsThenEnds)
{
    ComicsFixture c;
    int ended = 0;
    ComicsScreen screen(&c.f.system, c.dir.path().string(), "menu/page", [&] { ++ended; });
    ASSERT_EQ(screen.fragments().size(), 2u);
    EXPECT_EQ(screen.fragments()[0].texts, (std::vector<std::u16string>{u"First", u"Second"}));
    // Position 20 plus width 20 from the skin. The file's own width of 8 would give 28, so this
    // shows that the skin's size is the one used.
    EXPECT_EQ(screen.fragments()[1].right, 40);

    // Each row is what holds after one press. Without ticks a flying panel does not land, so only
    // the next press can move it on. The last panel has no successor: its flight ends in the
    // placed state, and the end callback waits for the sixth press.
    const struct {
        std::size_t fragment;
        std::size_t text;
        ComicsScreen::State state;
        const char16_t* caption;
    } presses[] = {
        {0, 1, ComicsScreen::captions, u"Second"},
        {0, 1, ComicsScreen::flying, u"Second"},   // after the last caption the panel flies
        {1, 0, ComicsScreen::captions, u"Third"},  // next while flying: the next panel at once
        {1, 0, ComicsScreen::flying, u"Third"},
        {1, 0, ComicsScreen::placed, u"Third"},
    };
    EXPECT_EQ(screen.caption().text(), u"First");
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE(i);
        screen.on_next();
        EXPECT_EQ(screen.fragment_index(), presses[i].fragment);
        EXPECT_EQ(screen.text_index(), presses[i].text);
        EXPECT_EQ(screen.state(), presses[i].state);
        EXPECT_EQ(screen.caption().text(), presses[i].caption);
    }
    EXPECT_EQ(ended, 0);
    screen.on_next();
    EXPECT_EQ(ended, 1);
}

TEST(ComicsScreen, TheNextButtonTurnsAndEscapeDoesNotEnd)
{
    ComicsFixture c;
    int ended = 0;
    ComicsScreen screen(&c.f.system, c.dir.path().string(), "menu/page", [&] { ++ended; });
    c.f.system.request_push_screen(&screen);
    c.f.tick();
    screen.on_back();  // Escape
    // The tick gives a pop time to take effect, so the check below would notice one.
    c.f.tick();
    EXPECT_FALSE(screen.is_popped());
    EXPECT_EQ(ended, 0);
    // The test skin gives the button no size: give it one to be clicked.
    corvel::ImageTextPushButton& next = screen.next_button();
    next.set_dimensions({40, 20});
    testing::click(c.f.system, next);
    EXPECT_EQ(screen.caption().text(), u"Second");
}

TEST(ComicsScreen, APanelFliesToItsPlaceByItselfAndFadesInPerStep)
{
    ComicsFixture c;
    ComicsScreen screen(&c.f.system, c.dir.path().string(), "menu/page", {});
    c.f.system.request_push_screen(&screen);
    c.f.tick();
    // The fade is compared with its own earlier value, so the test does not depend on how many
    // steps the push itself took. It grows by 2 a step and stops at 255.
    const int fade = screen.fade();
    c.f.tick();
    EXPECT_EQ(screen.fade(), std::min(fade + 2, 255));
    // The first press shows the second caption of panel 0, the next one sets the panel flying.
    screen.on_next();
    screen.on_next();
    ASSERT_EQ(screen.state(), ComicsScreen::flying);
    // The limit of 200 ticks turns a panel that never lands into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 200 && screen.state() == ComicsScreen::flying; ++i)
        c.f.tick();
    EXPECT_EQ(screen.fragment_index(), 1u);
    EXPECT_EQ(screen.state(), ComicsScreen::captions);
    // The loop stops in the very tick that switches panels, before the new panel has had a fade
    // step.
    EXPECT_EQ(screen.fade(), 0);
}

TEST(ComicsScreen, WithoutPanelsItEndsAsItShows)
{
    ComicsFixture c;
    int ended = 0;
    // A folder that does not exist gives an empty panel list, and the screen then ends without any
    // press.
    ComicsScreen screen(&c.f.system, (c.dir.path() / "missing").string(), "menu/page", [&] { ++ended; });
    EXPECT_TRUE(screen.fragments().empty());
    c.f.system.request_push_screen(&screen);
    c.f.tick();
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace kovra::game::gui
