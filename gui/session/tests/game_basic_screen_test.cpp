/*
 * Runs screens on the fixture's screen system and checks the music they ask the application for,
 * how they leave the stack, and how a modal box puts itself together from skin data. Pushes and
 * pops are only requests, so a tick must follow before their effect can be checked. The
 * application of the fixture writes down what it is asked in app.calls, and the music tests
 * compare that list. The screens are local objects whose raw pointers go on the stack.
 */
#include "gui/session/game_basic_screen.h"

#include "gui/session/modal_screen_with_text.h"
#include "gui/session/tests/session_fixture.h"

#include "corvel/controls/text_spot_prop.h"
#include "corvel/screens/screen_control.h"
#include "framework/image/png_writer.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::SessionFixture;

// storm and calm name the same file and differ only in playlist_random, so the cases tell an
// explicit "false" from "true"; forest leaves the attribute out, which also means not random.
constexpr const char* kCommonSkin = R"(<menu>
  <quiet/>
  <forest playlist="music/forest.txt"/>
  <storm playlist="music/storm.txt" playlist_random="true"/>
  <calm playlist="music/storm.txt" playlist_random="false"/>
</menu>)";

TEST(GameBasicScreen, PlaysItsPlaylistWhenItBecomesTheTopScreen)
{
    SessionFixture f("<menu/>", kCommonSkin);
    const struct {
        const char* path;
        const char* expect;  // what the application is asked; nothing without a playlist
    } cases[] = {
        {"menu/quiet", nullptr},  // the music of the screen below goes on
        {"menu/forest", "play music/forest.txt"},
        {"menu/storm", "play music/storm.txt random"},
        {"menu/calm", "play music/storm.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // One fixture serves all the cases, so the calls of the previous case have to go first.
        f.app.calls.clear();
        BasicScreen screen(&f.system, c.path);
        f.system.request_push_screen(&screen);
        f.tick();
        EXPECT_EQ(f.app.calls, c.expect ? std::vector<std::string>{c.expect} : std::vector<std::string>{});
        // The screen dies at the end of this pass, so it must be off the stack by then; otherwise
        // the system would keep a dangling pointer into the next case.
        f.system.request_pop_screen();
        f.tick();
        EXPECT_TRUE(screen.is_popped());
    }
}

TEST(GameBasicScreen, ANewPlaylistPlaysAtOnceButTheSameOneDoesNotRestart)
{
    SessionFixture f("<menu/>", kCommonSkin);
    BasicScreen screen(&f.system, "menu/storm");
    // The skin already gave the screen this playlist, so setting it again asks for nothing. The
    // screen was never pushed, which shows that a new playlist does not wait for a push; it also
    // keeps the random flag read from the skin.
    screen.set_playlist("music/storm.txt");
    EXPECT_TRUE(f.app.calls.empty());
    screen.set_playlist("music/calm.txt");
    EXPECT_EQ(f.app.calls, (std::vector<std::string>{"play music/calm.txt random"}));
    EXPECT_EQ(screen.playlist(), "music/calm.txt");
}

TEST(GameBasicScreen, BackPopsTheTopScreen)
{
    SessionFixture f;
    BasicScreen under(&f.system, "");
    BasicScreen top(&f.system, "");
    f.system.request_push_screen(&under);
    // Both pushes are carried out in the one tick that follows, in the order of the requests, so
    // this screen ends up above the other.
    f.system.request_push_screen(&top);
    f.tick();
    top.on_back();
    f.tick();
    EXPECT_EQ(f.system.top_screen(), &under);
    EXPECT_TRUE(top.is_popped());
}

// The type gives the box 600 by 200 and the title a y of 24, while the quit element adds the
// background. The title attribute there holds a path and not words; the words the tests expect
// stand in kDialogTexts.
std::string dialog_skin(const std::string& background)
{
    return R"(<menu>
  <dialogs>
    <question position="0;0" dimensions="600;200">
      <title position="0;24" color="10;20;30"/>
      <text color="40;50;60"/>
    </question>
  </dialogs>
  <quit type="question" background=")" + background + R"(" title="menu/quit/@title"/>
  <plain/>
</menu>)";
}

constexpr const char* kDialogTexts = R"(<menu><quit title="Leave?" text="Your progress is kept."/></menu>)";

TEST(ModalScreenWithText, TakesItsLookFromItsTypeAndItsSizeFromTheBackground)
{
    const platform::testing::TempDir pictures;
    const std::string picture = (pictures.path() / "quit_box.png").string();
    // 400 by 300 differs from the type's 600 by 200 in both directions, so the size check can pass
    // only if the picture decided it.
    std::vector<std::uint32_t> pixels(400 * 300, 0xFF336699);
    // The file has to exist before the box is made, because the box is expected to have its
    // background straight after construction.
    ASSERT_TRUE(Tulo::SavePng(picture, pixels.data(), 400, 300));
    SessionFixture f(dialog_skin(picture), "<common/>", kDialogTexts);
    ModalScreenWithText box(&f.system, "menu/quit");
    EXPECT_EQ(box.skin_path(), "menu/dialogs/question");  // the controls come from the type
    EXPECT_EQ(box.screen_skin_path(), "menu/quit");
    EXPECT_EQ(box.screen_type_skin_path(), "menu/dialogs/question");
    EXPECT_EQ(box.title().text(), u"Leave?");
    EXPECT_EQ(box.text().text_spot()->text(), u"Your progress is kept.");
    EXPECT_EQ(box.title().color(), Tulo::Color(10, 20, 30));
    EXPECT_EQ(box.title().position().y(), 24);
    ASSERT_NE(box.background(), nullptr);
    EXPECT_EQ(box.control().dimensions(), math::Dimensions2i(400, 300));
}

TEST(ModalScreenWithText, WithoutATypeTheBoxKeepsItsOwnPathAndSetsNoTexts)
{
    // The background given here lands on the quit element alone; the plain element used below has
    // neither a type nor a background.
    SessionFixture f(dialog_skin("none"), "<common/>", kDialogTexts);
    ModalScreenWithText box(&f.system, "menu/plain");
    EXPECT_EQ(box.skin_path(), "menu/plain");
    EXPECT_EQ(box.screen_type_skin_path(), "");
    EXPECT_EQ(box.title().text(), u"");
    EXPECT_EQ(box.background(), nullptr);
    box.set_text(u"Later text");  // lays out with what it has
    EXPECT_EQ(box.text().text_spot()->text(), u"Later text");
}

}  // namespace
}  // namespace kovra::game::gui
