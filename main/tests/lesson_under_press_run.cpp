// A lesson a mini-game queues by its own event (the pick lock's foul) keeps off a take of the key
// as every lesson on a timer does: it does not open while the player holds the key, and a take
// begun just as it opens is played to its release under it. Either way the key turns as the
// player turns it, and the lesson's own clock does not hold the button down afterwards.

#include "main/tests/game_folder.h"
#include "main/tests/paced_play.h"
#include "main/tests/picture_looks.h"

#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

using testing::GameFolder;
using testing::PacedPlay;

// The pick lock pushed in without a turn: the key goes too deep and falls back, and the foul's
// lesson ("The key slipped ...") comes due ten seconds of play later, at about 19.45 s of the
// script. The player takes the key again at its shaft, under where that lesson's box stands, and
// turns it to the left until it catches ("Click! ..." is queued), holding the button a while.
TEST(PersonPaceRun, AQueuedPickLockLessonLeavesTheKeyToTheHandHoldingIt)
{
    constexpr int kKeyHead[] = {512, 350};
    constexpr int kTurn[][2] = {{500, 351}, {489, 354}, {478, 359}};
    constexpr int kBackdrop[] = {200, 600};
    const struct {
        const char* when;
        double press_at;     // seconds of the script
        bool lesson_opened;  // the foul's lesson is up while the key is held
    } cases[] = {
        {"taken before the lesson is due", 17.0, false},
        {"taken just after it opened", 19.6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        PacedPlay play;
        play.wait(9).click(512, 447);  // the pick lock's own lesson, OK
        play.wait(1.5).move(kKeyHead[0], kKeyHead[1]).press(kKeyHead[0], kKeyHead[1]);
        for (int y = kKeyHead[1] + 8; y <= kKeyHead[1] + 64; y += 8)
            play.move(kKeyHead[0], y);  // straight in, no turn
        play.wait(0.4).release(kKeyHead[0], kKeyHead[1] + 64);
        play.wait(2).shot("fell_back");
        play.wait(c.press_at - play.now()).move(kKeyHead[0], kKeyHead[1]).press(kKeyHead[0], kKeyHead[1]);
        for (const auto& at : kTurn)
            play.wait(0.4).move(at[0], at[1]);
        play.wait(2).shot("held").wait(1).release(kTurn[2][0], kTurn[2][1]);
        play.wait(3).click(512, 410);  // the lesson that came, OK
        play.wait(14).click(512, 410);  // and the next, OK
        play.wait(3);

        const GameFolder game;
        const PacedPlay::Run run = play.run(game, "--minigame pick_lock:pick_lock_demo", c.when);
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
        EXPECT_EQ(run.count("lesson 40 shown"), 1) << run.log;
        // The turn reached the lock: its "Click!" lesson is shown once the button is let go.
        EXPECT_EQ(run.count("lesson 39 shown"), 1) << "the take of the key was lost\n" << run.log;
        // While the key is held, the foul's lesson greys the lock only if it had already opened.
        const int fell_back = testing::look_at(run.picture("fell_back"), kBackdrop[0], kBackdrop[1]).colour;
        const int held = testing::look_at(run.picture("held"), kBackdrop[0], kBackdrop[1]).colour;
        ASSERT_GT(fell_back, 20);
        if (c.lesson_opened)
            EXPECT_LT(held, fell_back / 3);
        else
            EXPECT_EQ(held, fell_back) << "a lesson opened over the held key";
    }
}

}  // namespace
}  // namespace kovra::game
