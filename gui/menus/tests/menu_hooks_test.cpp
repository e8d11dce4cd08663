// The play desktop's hooks for the level loading screen and the level complete box, given a
// desktop that plays the demo level "forest" headless.

#include "gui/menus/level_complete_screen.h"
#include "gui/menus/level_loading_screen.h"
#include "gui/menus/tests/modal_fixture.h"

#include "gui/desktop/game_desktop.h"
#include "gui/tools/level_play.h"

#include "corvel/controls/image_text_push_button.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace kovra::game::gui {
namespace {

using testing::ModalFixture;

// The buttons start 60 apart and are 50 wide, so a click a few pixels inside one cannot touch its
// neighbour. The restart question needs an entry of its own because "/restart" opens it as a
// further box.
constexpr const char* kHooksSkin = R"(<menu>
  <dialogs><box dimensions="560;460"/></dialogs>
  <LevelCompleteScreen type="box">
    <continue position="0;0" dimensions="50;20"/><restart position="60;0" dimensions="50;20"/><records position="120;0" dimensions="50;20"/>
  </LevelCompleteScreen>
  <ConfirmLevelRestartScreen type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/></ConfirmLevelRestartScreen>
  <LevelLoadingScreen position="0;0" dimensions="1024;768"/>
</menu>)";
// The nesting spells the path that the second test puts in its bonus row, so the box can turn that
// path into the words "Found all".
constexpr const char* kHooksTexts =
    "<menu><LevelCompleteScreen><table_bonuses><level_complete>Found all</level_complete></table_bonuses>"
    "</LevelCompleteScreen></menu>";

// Counts whole lines equal to the text, so "pop 1" would not match "pop 10"; the cast makes the
// signed count comparable with the table's unsigned numbers.
std::size_t hooks_journal_count(const demo::LevelPlay& play, const std::string& line)
{
    return static_cast<std::size_t>(std::count(play.journal().begin(), play.journal().end(), line));
}

demo::LevelPlayOptions hooks_play_options()
{
    demo::LevelPlayOptions options = demo::default_level_play_options();
    options.play_mode = "by_title";
    return options;
}

TEST(MenuHooks, TheLoadingScreenBuildsTheDesktopsRenderersAndCallsTheDesktopOnce)
{
    // A minimum time of zero leaves the renderers as the only thing to wait for.
    ModalFixture m(kHooksSkin, R"(<menu><LevelLoadingScreen loading_time_min="0"/></menu>)");
    demo::LevelPlay play(hooks_play_options());
    ASSERT_TRUE(play.started());
    // A counter and not a flag, so that a second call would show as 2.
    int done = 0;
    level_loading_hook(m.f.system, play.desktop())([&done] { ++done; });
    m.f.tick();
    auto* screen = dynamic_cast<LevelLoadingScreen*>(m.f.system.top_screen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->total(), play.desktop().renderers().size());
    // The worker builds the pictures on real time, which a busy machine stretches: the limit only
    // keeps a hung worker from hanging the test.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (done == 0 && std::chrono::steady_clock::now() < give_up) {
        m.f.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // If the time limit ends the loop first, done is still 0 and the test fails here.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(screen->loaded(), screen->total());
    // The screen leaves the stack on this further tick, so its pointer is not used afterwards; the
    // repeated count shows that leaving does not call back again.
    m.f.tick();
    EXPECT_EQ(m.f.system.top_screen(), &m.plain);
    EXPECT_EQ(done, 1);
}

TEST(MenuHooks, TheLevelCompleteBoxShowsTheTotalsAndLeavesOrRestartsThroughTheDesktop)
{
    // Continuing must pop twice and end the level once. Restarting must do neither, and its second
    // start sound comes on top of the one from the first start.
    const struct {
        const char* answer;
        std::size_t pops;      // of the play screen's stack, asked through the desktop
        std::size_t level_ends;
        std::size_t starts;    // the level's start sound: a restart plays it again
    } cases[] = {{"/continue", 2, 1, 1}, {"/restart", 0, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ModalFixture m(kHooksSkin, "<common/>", kHooksTexts);
        demo::LevelPlay play(hooks_play_options());
        ASSERT_TRUE(play.started());
        LevelCompleteInfo info;
        // The 100 points held before and the bonus of 300 make 400. The box reports score_before
        // as its level_score() and the info's level_score as its total().
        info.rows = {{"menu/LevelCompleteScreen/table_bonuses/level_complete", 300}};
        info.score_before = 100;
        info.level_score = 400;
        info.place = 3;
        level_complete_hook(m.f.system, play.desktop())(info);
        m.f.tick();
        auto* box = dynamic_cast<LevelCompleteScreen*>(m.f.system.top_screen());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->level_score(), 100);
        EXPECT_EQ(box->total(), 400);
        EXPECT_EQ(box->place(), 3);
        ASSERT_EQ(box->bonuses().size(), 1u);
        EXPECT_EQ(platform::utf16_to_ansi(box->bonuses()[0].text), "Found all");
        EXPECT_EQ(box->bonuses()[0].value, 300);

        m.click(*box->button(c.answer));
        // The click has only asked for the question; the tick puts it on top, where Return can
        // reach it.
        if (std::string(c.answer) == "/restart") {
            m.f.tick();
            m.key(testing::vk_return);  // the restart question
        }
        m.f.tick();
        EXPECT_EQ(hooks_journal_count(play, "pop 1"), c.pops);
        EXPECT_EQ(hooks_journal_count(play, "level end"), c.level_ends);
        EXPECT_EQ(hooks_journal_count(play, "sound data//sound//game//start_level"), c.starts);
    }
}

}  // namespace
}  // namespace kovra::game::gui
