// A hint bought while the hint charges: in the forest, once the free hint is used, its button
// turns gold with a coin, and a press offers a full hint for points of the score; taking the
// offer charges the hint at once and the score pays for it. The real kovra on the build's data,
// headless, input as window messages at screen positions, at a person's pace.

#include "main/tests/game_folder.h"
#include "main/tests/paced_play.h"

#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

using testing::GameFolder;
using testing::PacedPlay;

// The pixels of a rectangle of two pictures that differ.
int pixels_changed_between(Tulo::MemoryImage& a, Tulo::MemoryImage& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += a.GetBits()[y * a.GetWidth() + x] != b.GetBits()[y * b.GetWidth() + x] ? 1 : 0;
    return n;
}

// The gold pixels (much red, some green, little blue) of the hint button's face.
int gold_on_the_hint_button(Tulo::MemoryImage& picture)
{
    int n = 0;
    for (int y = 734; y < 758; ++y)
        for (int x = 20; x < 132; ++x) {
            const std::uint32_t p = picture.GetBits()[y * picture.GetWidth() + x];
            const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            n += r >= 150 && g >= 90 && b <= 80 ? 1 : 0;
        }
    return n;
}

TEST(HintBuyingRun, TheChargingHintIsOfferedForPointsAndBoughtCharged)
{
    constexpr int kHint[] = {76, 746};
    PacedPlay play;
    play.wait(25).click(356, 657);  // the task list's lesson, OK
    play.wait(30).click(229, 707);  // the hint's
    play.wait(20).click(818, 664);  // the clock's
    play.wait(4).shot("charged").click(kHint[0], kHint[1]);
    play.wait(2).shot("charging");
    play.wait(28).click(827, 494);  // a fairy comes while the hint charges: her lesson, OK
    play.wait(10).click(110, 170);  // the cup
    play.wait(30).click(826, 634);  // the score's lesson, OK
    play.wait(25).click(350, 441);  // the apple
    play.wait(23).click(780, 597);  // the ghost meter's lesson, OK
    play.wait(5).shot("before_offer").click(kHint[0], kHint[1]);
    play.wait(8).shot("offer").click(428, 451);  // "Yes": 25 of the 25 points found
    play.wait(3).shot("bought");

    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level forest --mode 0", "hint_buying");
    EXPECT_TRUE(run.troubles.empty());
    // Blue while charged, gold while it charges.
    EXPECT_EQ(gold_on_the_hint_button(run.picture("charged")), 0);
    EXPECT_GT(gold_on_the_hint_button(run.picture("charging")), 1000);
    EXPECT_EQ(run.count("pushed modal class kovra::game::gui::TipBuyScreen"), 1);
    EXPECT_GT(gold_on_the_hint_button(run.picture("before_offer")), 1000);
    // Bought: the hint is charged again, its button blue, and the score paid for it.
    EXPECT_EQ(gold_on_the_hint_button(run.picture("bought")), 0);
    EXPECT_EQ(pixels_changed_between(run.picture("charged"), run.picture("bought"), 870, 660, 1012, 690), 0) << "the score back at 0";
}

}  // namespace
}  // namespace kovra::game
