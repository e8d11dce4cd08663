// The demo level played by a new player with the tutorial on: bad clicks raise the overlay over
// the dimmed level with the centred bad-click tooltip (compared with its reference picture), the
// game stands still until OK, and the learned lesson is in the player's saved record; a player
// who switched the tutorial off sees no lesson.

#include "gui/tools/tutor_demo_level.h"

#include "core/campaign/campaign_player.h"
#include "framework/image/memory_image.h"
#include "corvel/controls/static_controls.h"
#include "gui/desktop/game_desktop.h"
#include "gui/play/game_screen.h"
#include "gui/testing/reference_image.h"
#include "gui/tutor/empty_screen.h"
#include "corvel/skins/skin.h"
#include "gui/tutor/interface_lessons.h"
#include "gui/tutor/tutor.h"
#include "gui/tutor/tutor_tooltip.h"
#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/game.h"
#include "core/session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace kovra::game::gui {
namespace {

std::shared_ptr<Tulo::MemoryImage> as_image(const std::vector<std::uint32_t>& pixels)
{
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(1024, 768);
    std::copy(pixels.begin(), pixels.end(), image->GetBits());
    image->MarkBitsChanged();
    return image;
}

TEST(TutorLevel, BadClicksRaiseTheOverlayThatPausesTheGameUntilOk)
{
    demo::TutorDemoLevel run(KOVRA_GUI_SOURCE_DIR "/../data", KOVRA_GUI_BUILT_DATA_DIR, false);
    EXPECT_FALSE(run.player().lesson_shown(0));
    const int clicks = run.bad_clicks_until_lesson(12);
    ASSERT_NE(run.overlay(), nullptr) << clicks << " bad clicks";
    EXPECT_EQ(clicks, 2);  // two misses lift the error (2 each) over the foul level less one miss
    EXPECT_TRUE(run.game_paused());
    ASSERT_EQ(run.overlay()->items().size(), 1u);
    EXPECT_EQ(run.overlay()->items().front()->text().text(), u"Too many clicks at nothing: a click that finds nothing costs you. Look first, then click.");
    const float paused_at = run.screen().desktop().game()->play_time();
    for (int i = 0; i < 5; ++i)
        run.frame();
    EXPECT_EQ(run.screen().desktop().game()->play_time(), paused_at);  // stands still under the overlay
    kovra::testing::expect_reference(KOVRA_GUI_SOURCE_DIR "/tutor/tests/reference", "tutor_bad_clicks.png",
                                     as_image(run.pixels()));

    ASSERT_TRUE(run.press_ok());
    run.frame();  // the overlay finds no tooltip left and ends the lesson
    run.frame();  // its pop
    EXPECT_EQ(run.overlay(), nullptr);
    EXPECT_FALSE(run.game_paused());
    EXPECT_FALSE(run.tutor().lesson_shown());
    run.frame();
    EXPECT_GT(run.screen().desktop().game()->play_time(), paused_at);

    const auto saved = run.saved_player();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->lesson_shown(0));
    EXPECT_EQ(saved->lesson_count(0), 1);
    // Learned: later bad clicks may count toward a foul again.
    EXPECT_TRUE(run.tutor().allows_bad_click_foul());
}

TEST(TutorLevel, OfTwoLessonsDueTogetherTheEarlierShowsFirstTheOtherAfterOk)
{
    demo::TutorDemoLevel run(KOVRA_GUI_SOURCE_DIR "/../data", KOVRA_GUI_BUILT_DATA_DIR, false);
    GameDesktop& desktop = run.screen().desktop();
    desktop.set_mouse_position(run.empty_point());
    run.frame();
    desktop.click();
    desktop.click();
    logic::GameAction ghost(logic::GameActionId::ghost_foul);
    logic::game_packet_sender(run.screen().session().game_actions())->send(ghost);
    run.frame();  // both are due: the bad clicks come first in the list
    run.frame();  // the overlay's push
    ASSERT_NE(run.overlay(), nullptr);
    EXPECT_EQ(run.player().lesson_count(0), 1);
    EXPECT_EQ(run.player().lesson_count(20), 0);
    ASSERT_TRUE(run.press_ok());
    run.frame();  // the overlay ends the lesson
    run.frame();  // its pop; the ghost lesson keeps no interval and is asked again
    run.frame();
    ASSERT_NE(run.overlay(), nullptr);
    EXPECT_EQ(run.player().lesson_count(20), 1);
    EXPECT_TRUE(run.player().lesson_shown(20));  // learned as it is shown
}

TEST(TutorLevel, TheTaskListLessonOfTheLevelsModeComesOnceItsFirstEntryIsIn)
{
    demo::TutorDemoLevel run(KOVRA_GUI_SOURCE_DIR "/../data", KOVRA_GUI_BUILT_DATA_DIR, false);
    const int mode = static_cast<int>(run.screen().desktop().game()->play_mode());
    ASSERT_GE(mode, 0);
    int frames = 0;
    while (!run.overlay() && frames < 500) {
        run.frame();
        ++frames;
    }
    ASSERT_NE(run.overlay(), nullptr);
    EXPECT_GT(frames, 2);  // not before the entry has faded in
    ASSERT_EQ(run.overlay()->items().size(), 1u);
    const TutorTooltip& tooltip = *run.overlay()->items().front();
    EXPECT_EQ(tooltip.text().text(),
              corvel::Skin::instance()->text(std::string("menu/tutor/") + tasks_list_mode_name(mode)));
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(run.player().lesson_count(id), id == mode + 1 ? 1 : 0) << id;
    ASSERT_TRUE(run.press_ok());
    run.frame();
    run.frame();
    EXPECT_EQ(run.overlay(), nullptr);
    EXPECT_FALSE(run.player().lesson_shown(mode + 1));  // only taking an object in that mode teaches it
}

TEST(TutorLevel, InterfaceLessonsWaitTheirTimeOfPlay)
{
    // Every other lesson of the desktop learned, so that only the one of the row may come.
    const std::vector<int> desktop_ids{0, 1, 2, 3, 4, 20, 29, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 33, 41};
    const struct {
        int id;
        float earliest;  // seconds of game time
        const char* text;
    } cases[] = {{21, 10.0f, "menu/tutor/tip"}, {28, 30.0f, "menu/tutor/time"}, {31, 60.0f, "menu/tutor/score"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<int> learned;
        std::copy_if(desktop_ids.begin(), desktop_ids.end(), std::back_inserter(learned),
                     [&](int id) { return id != c.id; });
        demo::TutorDemoLevel run(KOVRA_GUI_SOURCE_DIR "/../data", KOVRA_GUI_BUILT_DATA_DIR, false, learned);
        const float shown_at = run.run_until_lesson(c.earliest + 5.0f);
        ASSERT_NE(run.overlay(), nullptr);
        EXPECT_GE(shown_at, c.earliest);
        EXPECT_LT(shown_at, c.earliest + 0.1f);
        EXPECT_EQ(run.player().lesson_count(static_cast<std::uint32_t>(c.id)), 1);
        ASSERT_EQ(run.overlay()->items().size(), 1u);
        EXPECT_EQ(run.overlay()->items().front()->text().text(),
                  corvel::Skin::instance()->text(c.text));
    }
}

TEST(TutorLevel, APlayerWithTheTutorialOffSeesNoLesson)
{
    demo::TutorDemoLevel run(KOVRA_GUI_SOURCE_DIR "/../data", KOVRA_GUI_BUILT_DATA_DIR, true);
    EXPECT_EQ(run.bad_clicks_until_lesson(8), 8);
    EXPECT_EQ(run.overlay(), nullptr);
    EXPECT_FALSE(run.game_paused());
    EXPECT_FALSE(run.player().lesson_shown(0));
    EXPECT_EQ(run.player().lesson_count(0), 0);
    // Never learned, so bad clicks past the foul level less one miss never make a foul.
    EXPECT_FALSE(run.tutor().allows_bad_click_foul());
}

}  // namespace
}  // namespace kovra::game::gui
