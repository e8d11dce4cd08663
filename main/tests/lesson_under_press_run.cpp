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
#include <cstdlib>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

using testing::GameFolder;
using testing::PacedPlay;

// The pixels of a rectangle of two pictures that differ by more than a few levels.
int pixels_apart(Tulo::MemoryImage& a, Tulo::MemoryImage& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = a.GetBits()[y * a.GetWidth() + x];
            const std::uint32_t q = b.GetBits()[y * b.GetWidth() + x];
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 3) {
                    ++n;
                    break;
                }
        }
    return n;
}

// The pixels of a rectangle where the grey picture is not the colour one turned grey (each
// channel the mean of the three, within a few levels).
int not_its_grey(Tulo::MemoryImage& colour, Tulo::MemoryImage& grey, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t c = colour.GetBits()[y * colour.GetWidth() + x];
            const std::uint32_t g = grey.GetBits()[y * grey.GetWidth() + x];
            const int mean = (static_cast<int>((c >> 16) & 0xFF) + static_cast<int>((c >> 8) & 0xFF) +
                              static_cast<int>(c & 0xFF)) / 3;
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((g >> shift) & 0xFF) - mean) > 3) {
                    ++n;
                    break;
                }
        }
    return n;
}

// The pick lock pushed in without a turn: the key goes too deep and falls back, and the foul's
// lesson ("The key slipped ...") comes due ten seconds of play later, at about 19.45 s of the
// script. The player takes the key again at its shaft, under where that lesson's box stands, and
// turns it to the left until it catches ("Click! ..." is queued), holding the button a while. A slow
// hand takes longer than a moment to turn it: the lesson still waits for its release. The lock
// shows in its colours while the key is held, the turn in sight; a lesson that opened meanwhile
// greys the lock once the key is let go, with the key where the turn left it.
TEST(PersonPaceRun, AQueuedPickLockLessonLeavesTheKeyToTheHandHoldingIt)
{
    constexpr int kKeyHead[] = {512, 350};
    constexpr int kTurn[][2] = {{500, 351}, {489, 354}, {478, 359}};
    constexpr int kBackdrop[] = {200, 600};
    const struct {
        const char* when;
        double press_at;     // seconds of the script
        bool lesson_opened;  // the foul's lesson is up while the key is held
        double turn_step;    // seconds between the moves of the turn
    } cases[] = {
        {"taken before the lesson is due", 17.0, false, 0.4},
        {"taken just after it opened", 19.6, true, 0.4},
        {"taken just after it opened and turned slowly", 19.6, true, 1.2},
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
            play.wait(c.turn_step).move(at[0], at[1]);
        play.wait(2).shot("held").wait(1).release(kTurn[2][0], kTurn[2][1]);
        play.wait(1.5).shot("let_go");
        play.wait(1.5).click(512, 410);  // the lesson that came, OK
        play.wait(14).click(512, 410);  // and the next, OK
        play.wait(3);

        const GameFolder game;
        const PacedPlay::Run run = play.run(game, "--minigame pick_lock:pick_lock_demo", c.when);
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
        EXPECT_EQ(run.count("lesson 40 shown"), 1) << run.log;
        // The turn reached the lock: its "Click!" lesson is shown once the button is let go.
        EXPECT_EQ(run.count("lesson 39 shown"), 1) << "the take of the key was lost\n" << run.log;
        const int fell_back = testing::look_at(run.picture("fell_back"), kBackdrop[0], kBackdrop[1]).colour;
        ASSERT_GT(fell_back, 20);
        EXPECT_EQ(testing::look_at(run.picture("held"), kBackdrop[0], kBackdrop[1]).colour, fell_back)
            << "the lock is greyed while the key is held";
        if (!c.lesson_opened)
            continue;
        // Let go: grey, and in the grey the panel's line as the turn left it ("Now push the key
        // in.", where it read "Turn the key until it catches." as the lesson came).
        Tulo::MemoryImage& let_go = run.picture("let_go");
        EXPECT_LT(testing::look_at(let_go, kBackdrop[0], kBackdrop[1]).colour, fell_back / 3);
        ASSERT_GT(pixels_apart(run.picture("fell_back"), run.picture("held"), 40, 40, 560, 130), 1000);
        EXPECT_EQ(not_its_grey(run.picture("held"), let_go, 40, 40, 560, 130), 0)
            << "the grey picture misses the turn made under the lesson";
    }
}

}  // namespace
}  // namespace kovra::game
