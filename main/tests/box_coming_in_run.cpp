// A box takes no key while it comes in: the options box waves in for a while, and its push effect
// swallows every key and click meant for it or for the menu under it. Escape pressed at once with
// the click that opens it, and again halfway through, leaves the box to come in whole; Escape
// pressed once it has come in closes it. The real program on the build's data, headless, with
// input as window messages.

#include "main/tests/game_folder.h"
#include "main/tests/paced_play.h"
#include "main/tests/picture_looks.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::game {
namespace {

using testing::GameFolder;
using testing::PacedPlay;

constexpr int kEscapeKey = 27;
constexpr const char* kOptionsShown = "shown class kovra::game::gui::OptionsScreen";
constexpr const char* kOptionsPopped = "popped class kovra::game::gui::OptionsScreen";

TEST(BoxComingInRun, EscapeWhileTheOptionsBoxComesInIsSwallowedAndOnceItIsInClosesIt)
{
    PacedPlay play;
    // A new player, then "Options" and Escape straight after it, and again as the box waves.
    play.wait(7).type("Ann").key(13).wait(3).shot("menu").click(216, 306).key(kEscapeKey);
    play.wait(0.2).key(kEscapeKey);
    play.wait(2).shot("box").wait(1).key(kEscapeKey);
    play.wait(3).shot("closed");
    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "", "options_escape");
    EXPECT_TRUE(run.troubles.empty());

    // The box came in whole (an Escape that reached it would have cut its effect short: no
    // "shown"), and left the stack once, after that.
    ASSERT_EQ(run.count(kOptionsShown), 1) << run.log;
    ASSERT_EQ(run.count(kOptionsPopped), 1) << run.log;
    EXPECT_LT(run.log.find(kOptionsShown), run.log.find(kOptionsPopped)) << run.log;

    // The pictures agree: the box stands over the menu two seconds on, and is gone again once
    // Escape reached it.
    constexpr int box[] = {312, 234, 712, 534};  // the middle of the screen, where the box stands
    EXPECT_GT(testing::differing_pixels(run.picture("menu"), run.picture("box"), box[0], box[1], box[2], box[3]), 40000);
    EXPECT_LT(testing::differing_pixels(run.picture("menu"), run.picture("closed"), box[0], box[1], box[2], box[3]), 4000);
}

}  // namespace
}  // namespace kovra::game
