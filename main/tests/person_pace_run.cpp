// The game as a person plays it at the mouse: reading each screen and thinking before each click,
// for twenty seconds to a minute (the headless clock is virtual, so the pauses cost little). The
// recorded campaign clicks at machine pace and never waits long enough to meet what these runs
// meet: a lesson that comes back over the game and takes the clicks meant for it, a talk that
// goes round in a circle. Each run is the real program on the build's data, from a fresh user
// folder, with input as window messages at screen positions.

#include "main/tests/game_folder.h"
#include "main/tests/paced_play.h"
#include "main/tests/picture_looks.h"

#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

using testing::GameFolder;
using testing::PacedPlay;

constexpr const char* kLessonShown = "pushed modal class kovra::game::gui::EmptyScreen";
constexpr const char* kMiniGameSolved = "pushed modal class kovra::game::gui::MiniGameCompleteScreen";

struct Click {
    int x;
    int y;
    double think;  // seconds before it
};

// A mini-game's lesson shows when the game opens; once the player has read it and plays, it
// stays away: every click of the player reaches the game, and a game played to its end is solved.
TEST(PersonPaceRun, AMiniGameLessonShowsOnceAndLeavesTheClicksToTheGame)
{
    const struct {
        const char* game;
        int ok_x, ok_y;  // the lesson's OK
        std::vector<Click> clicks;
        bool solved;
    } cases[] = {
        // Turning pipes over a long think each.
        {"pipe:pipe_demo", 512, 409, {{416, 320, 30}, {480, 448, 45}, {544, 320, 60}, {416, 448, 25}}, false},
        // The drums to "KEY" one at a time, then "Open".
        {"combination_lock:lock_demo", 512, 428,
         {{432, 375, 20}, {432, 375, 35}, {512, 375, 25}, {512, 375, 15}, {592, 375, 40}, {592, 375, 20}, {512, 595, 30}},
         true},
        // A hole drilled on each pencil cross of the board.
        {"carving:carving_demo", 510, 409,
         {{560, 260, 30}, {680, 260, 50}, {620, 320, 20}, {560, 380, 40}, {683, 378, 25}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        PacedPlay play;
        play.wait(25).shot("lesson").click(c.ok_x, c.ok_y);  // read, then OK
        for (std::size_t i = 0; i < c.clicks.size(); ++i)
            play.wait(c.clicks[i].think).click(c.clicks[i].x, c.clicks[i].y).wait(2).shot("click_" + std::to_string(i + 1));
        play.wait(40).shot("played");
        const GameFolder game;
        const PacedPlay::Run run = play.run(game, std::string("--minigame ") + c.game, c.game);
        EXPECT_EQ(run.count(kLessonShown), 1) << "the lesson came back over the game";
        EXPECT_EQ(run.count(kMiniGameSolved), c.solved ? 1 : 0);
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    }
}

// The river, read at leisure: each lesson comes once, at what it speaks of. "This one opens"
// keeps the tackle box in its colours, which a click opens; once opened, and once the first object is found,
// neither that lesson nor the task list's comes back, however long the player looks. The prize
// of a find pops up over the score's box without covering the score, and the miller's bonus
// task, done in his order, pops up its prize once his thanks are read. His talks show the river.
TEST(PersonPaceRun, TheRiversLessonsEndOnceTheirThingIsDone)
{
    constexpr int kTackleBox[] = {716, 563};
    constexpr int kChest[] = {380, 572};
    PacedPlay play;
    play.wait(24).shot("task_lesson").wait(1).click(356, 657);  // the task list's OK
    play.wait(30).click(229, 707);                               // the hint's OK
    play.wait(5).shot("scene");                                  // nothing over the river
    play.wait(24).shot("opens_lesson").wait(1).click(570, 525);  // "This one opens", OK
    play.wait(5).click(kTackleBox[0], kTackleBox[1]);            // what it lit opens
    play.wait(2).shot("tackle_box_open").wait(28).click(669, 153);  // looked in, closed
    play.wait(20).click(818, 664);                               // the clock's lesson, OK
    play.wait(20).click(821, 634);                               // the score's lesson, OK
    play.wait(45).click(804, 598);                               // the ghost meter's, OK
    play.wait(25).click(266, 436);                               // the water lily of the list
    play.wait(1.4).shot("prize_shown").wait(5).shot("prize_gone");
    play.wait(33.6).click(624, 415);  // the oar
    play.wait(40).click(372, 470);    // the frog
    play.wait(40).click(722, 416);    // the twig
    play.wait(40).click(578, 282);    // the red mushroom: half the list, the miller comes
    play.wait(20).shot("miller_1").click(955, 624);
    play.wait(20).shot("miller_2").click(955, 624);
    play.wait(20).shot("miller_3").click(920, 699);
    play.wait(20).shot("bonus_lesson").click(276, 491);
    play.wait(5).shot("bonus_panel");
    play.wait(20).click(270, 488);  // the snail, first of his two
    play.wait(25).click(328, 546);  // the pebbles: the bonus task done
    play.wait(2).shot("thanks").wait(18).click(920, 699);  // the miller's thanks, OK
    play.wait(0.5).shot("after_thanks");
    play.wait(130).shot("looked_long");

    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level river --mode 0", "river");
    EXPECT_EQ(run.count("lesson 1 shown"), 1) << run.log;   // the task list (by title)
    EXPECT_EQ(run.count("lesson 22 shown"), 1) << run.log;  // "This one opens"
    EXPECT_EQ(run.count("lesson 28 shown"), 1) << run.log;  // the clock, before the first find
    EXPECT_EQ(run.count("lesson 29 shown"), 1) << run.log;  // the ghost meter
    EXPECT_EQ(run.count("lesson 33 shown"), 1) << run.log;  // the miller's bonus task
    EXPECT_EQ(run.count("pushed modal class kovra::dusk_grove::QuestDialogScreen"), 2);  // his task, his thanks
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);

    // The lesson keeps the tackle box as it is and turns the rest grey (the chest beside it), not
    // the easel, which a click only turns to its never-ending painting.
    Tulo::MemoryImage& scene = run.picture("scene");
    Tulo::MemoryImage& lesson = run.picture("opens_lesson");
    ASSERT_EQ(scene.GetWidth(), 1024);
    ASSERT_EQ(lesson.GetWidth(), 1024);
    const testing::Look box = testing::look_at(lesson, kTackleBox[0], kTackleBox[1]), box_before = testing::look_at(scene, kTackleBox[0], kTackleBox[1]);
    EXPECT_NEAR(box.brightness, box_before.brightness, 6);
    EXPECT_NEAR(box.colour, box_before.colour, 6);
    EXPECT_LT(testing::look_at(lesson, kChest[0], kChest[1]).colour, testing::look_at(scene, kChest[0], kChest[1]).colour / 3);

    // The tackle box's close-up shades the whole level under it: the easel beside the box, the
    // chest, the sand and the mill all show darker than in the open scene.
    Tulo::MemoryImage& close_up = run.picture("tackle_box_open");
    ASSERT_EQ(close_up.GetWidth(), 1024);
    const struct {
        const char* thing;
        int x;
        int y;
    } under_the_shade[] = {
        {"easel's canvas", 944, 555}, {"chest", kChest[0], kChest[1]}, {"sand", 480, 600}, {"mill", 870, 250}};
    for (const auto& t : under_the_shade)
        EXPECT_LT(testing::look_at(close_up, t.x, t.y).brightness, testing::look_at(scene, t.x, t.y).brightness * 3 / 5)
            << "the " << t.thing << " shows bright over the close-up's shade";

    // The prize's pop-up rises over the score's box, and the score's row reads the same under it
    // as once it has gone.
    Tulo::MemoryImage& shown = run.picture("prize_shown");
    Tulo::MemoryImage& gone = run.picture("prize_gone");
    ASSERT_EQ(shown.GetWidth(), 1024);
    ASSERT_EQ(gone.GetWidth(), 1024);
    EXPECT_GT(testing::differing_pixels(shown, gone, 870, 540, 1020, 616), 150);
    EXPECT_EQ(testing::differing_pixels(shown, gone, 874, 660, 1010, 688), 0);

    // The miller's bonus task, done, earns the level's bonus-group prize: once his thanks have
    // been read and the level goes on, its "+40!" rises from the bonus task's panel, and is gone
    // a while later.
    EXPECT_GT(testing::pixels_of_colour(run.picture("after_thanks"), 0, 440, 236, 620, 255, 226, 120), 40);
    EXPECT_EQ(testing::pixels_of_colour(run.picture("looked_long"), 0, 440, 236, 620, 255, 226, 120), 0);

    // Both of the miller's talks stand over the river's own backdrop, a clear sky above the talk's
    // parchment, not over the dusk and pines of the story's first talk in the forest.
    for (const char* talk : {"miller_1", "thanks"})
        EXPECT_GT(testing::look_at(run.picture(talk), 512, 120).brightness, 450) << talk << ": the miller talks under a dusk sky";
}

// The rows of text in a column of a picture: bands of consecutive pixel rows that hold a pixel
// within a few levels of the text's colour.
int text_rows(Tulo::MemoryImage& picture, int left, int top, int right, int bottom, int r, int g, int b)
{
    int rows = 0;
    bool in_row = false;
    for (int y = top; y < bottom; ++y) {
        const bool inked = testing::pixels_of_colour(picture, left, y, right, y + 1, r, g, b) > 0;
        rows += inked && !in_row ? 1 : 0;
        in_row = inked;
    }
    return rows;
}

// The forester's hut by title, read at leisure. Halfway the forester asks for two finds in his
// order; the player takes another object instead, is told what that costs and takes it anyway:
// the bonus is lost, said so, and the forester does not come back to thank. The level complete
// box lists the bonuses for sure clicks and for no hints, and the level's end picture says that
// a click goes on.
TEST(PersonPaceRun, TheForestsLostBonusIsNotThankedAndItsEndSaysToClick)
{
    PacedPlay play;
    play.wait(25).click(356, 657);  // the task list's lesson, OK
    play.wait(30).click(229, 707);  // the hint's
    play.wait(20).click(818, 664);  // the clock's
    play.wait(20).click(110, 170);  // the cup
    play.wait(30).click(826, 634);  // the score's lesson, OK
    play.wait(25).click(350, 441);  // the apple
    play.wait(25).shot("ghost_lesson").click(804, 598);  // the ghost meter's lesson, OK
    for (const Click& find : {Click{253, 182, 25}, Click{820, 411, 25}, Click{916, 376, 25}, Click{774, 417, 25}})
        play.wait(find.think).click(find.x, find.y);  // acorn, acorn, bell, key: half the list
    play.wait(30).shot("forester").click(335, 479);   // his two finds, OK
    play.wait(20).click(276, 491);                    // the bonus task's lesson, OK
    play.wait(20).click(436, 443);                    // the plum of the list instead
    play.wait(20).shot("not_the_next_one").click(428, 451);  // "Yes": taken, the bonus lost
    play.wait(0.5).shot("lost").wait(39.5).shot("after_lost");
    for (const Click& find : {Click{414, 520, 0}, Click{400, 181, 25}, Click{183, 173, 25}, Click{656, 411, 25},
                              Click{560, 523, 25}})  // pine cone, glasses, bowl, bowl, scissors: the rest
        play.wait(find.think).click(find.x, find.y);
    play.wait(19).shot("level_complete").click(331, 581);  // "Continue"
    play.wait(12).shot("level_end").click(512, 600);
    play.wait(8).shot("after_the_click");

    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level forest --mode 0", "forest");
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    EXPECT_EQ(run.count("pushed modal class kovra::game::gui::ConfirmTakeObjScreen"), 1);

    // The ghost meter's lesson tells what the ghosts are, what lets one loose and what the last
    // one costs: four lines of its box, over the hut's right.
    EXPECT_GT(testing::pixels_of_colour(run.picture("ghost_lesson"), 610, 460, 950, 560, 250, 240, 215), 15000)
        << "the ghost meter's lesson is short of what the meter does";

    // "Wrong order: bonus lost" over the bonus task's panel, in its red, fading as it rises.
    int red = 0;
    Tulo::MemoryImage& lost = run.picture("lost");
    for (int y = 490; y < 535; ++y)
        for (int x = 16; x < 236; ++x) {
            const std::uint32_t p = lost.GetBits()[y * lost.GetWidth() + x];
            const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            red += r > 150 && r - g > 60 && r - b > 80 ? 1 : 0;
        }
    EXPECT_GT(red, 40);
    // Forty seconds later no tooltip of the forester's stands over the hut, as his first did.
    EXPECT_GT(testing::pixels_of_colour(run.picture("forester"), 150, 395, 520, 507, 250, 240, 215), 10000)
        << "the forester's tooltip looks otherwise";
    EXPECT_LT(testing::pixels_of_colour(run.picture("after_lost"), 100, 380, 600, 520, 250, 240, 215), 50)
        << "the forester came back to thank for a bonus lost";
    // Three rows of bonuses under their heading, in the table's colour, each with its name and
    // its figure ("Level complete", "Sure clicks", "No hints used"), and no fourth.
    EXPECT_EQ(text_rows(run.picture("level_complete"), 300, 345, 560, 438, 61, 35, 20), 3) << "the bonuses' names";
    EXPECT_EQ(text_rows(run.picture("level_complete"), 630, 345, 740, 438, 61, 35, 20), 3) << "the bonuses' figures";
    // The end picture's second caption goes on past where "Level complete" ends: "Click to continue".
    ASSERT_EQ(run.count("pushed class kovra::game::gui::ScalingGameScreen"), 1);
    EXPECT_GT(testing::pixels_of_colour(run.picture("level_end"), 590, 472, 680, 500, 61, 35, 20), 40);
    EXPECT_GT(testing::differing_pixels(run.picture("level_end"), run.picture("after_the_click"), 0, 0, 1024, 768), 300000)
        << "a click did not leave the end picture";
}

// The cave by pairs: a click on a gem picks it as the first of the pair, and the gem shows so with
// its outline in the scene's cream while the player looks for the second; a click on the second
// takes both. A pick that shows nothing reads as a gem that ignores the click.
TEST(PersonPaceRun, TheFirstGemOfAPairShowsThatItIsPicked)
{
    constexpr int kRedGem[] = {74, 512};
    PacedPlay play;
    play.wait(25).click(616, 545);  // the candle's lesson, OK
    play.wait(3).move(400, 300).wait(1).shot("before");
    play.click(kRedGem[0], kRedGem[1]).move(400, 300);
    play.wait(3).shot("picked");
    play.wait(5).shot("still_picked").click(572, 262);  // the blue gem: the pair
    play.wait(5);

    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level cave --mode 1", "pair_picked");
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    EXPECT_EQ(run.count("pushed modal class kovra::game::gui::LevelCompleteScreen"), 1) << "the pair was not taken";
    const auto outline = [&run, &kRedGem](const char* shot) {
        return testing::pixels_of_colour(run.picture(shot), kRedGem[0] - 25, kRedGem[1] - 25, kRedGem[0] + 25, kRedGem[1] + 25,
                                255, 240, 200);
    };
    EXPECT_EQ(outline("before"), 0);
    EXPECT_GT(outline("picked"), 40) << "the picked gem shows no sign of the pick";
    EXPECT_GT(outline("still_picked"), 40) << "the pick's outline went before the pair was made";
}

// A lesson that opens while the player clicks does not take the click: the forest's hint lesson
// comes up on its timer just as the player presses the cup of the list, and the cup is taken all
// the same; the lesson, read afterwards, is closed with its OK.
TEST(PersonPaceRun, AClickMadeAsALessonOpensReachesTheGame)
{
    constexpr int kCup[] = {112, 170};
    PacedPlay play;
    play.wait(25).click(356, 657);  // the task list's lesson, OK
    play.wait(5).shot("before");
    // The hint lesson comes 10 s of play after the first closed: its box shows at 35.4 s. The
    // press lands a tenth of a second later, before a person could have seen it.
    play.wait(5.33).click(kCup[0], kCup[1]);
    play.wait(5).shot("lesson").click(229, 707);  // read, then OK
    play.wait(3).shot("after");

    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level forest --mode 0", "click_as_lesson_opens");
    EXPECT_EQ(run.count("lesson 21 shown"), 1) << run.log;
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    // The lesson came over the scene; once it is closed the score's row shows the cup's points
    // (the row read "Score: 0" before).
    EXPECT_GT(testing::differing_pixels(run.picture("before"), run.picture("lesson"), 300, 0, 1024, 600), 10000)
        << "no lesson came";
    EXPECT_GT(testing::differing_pixels(run.picture("before"), run.picture("after"), 874, 660, 1010, 688), 20)
        << "the click made as the lesson opened did not reach the game";
}

// The river by image: the task list's lesson is read, and the level is left for the map before
// anything is found. Coming back, the level goes on where it was, and so does its teaching: the
// lesson just read does not come straight back over the resumed level; not yet learned (nothing
// found), it returns only once the tutor's interval of play has passed, as it would have, had the
// player stayed.
TEST(PersonPaceRun, ALessonReadBeforeTheMapWaitsItsIntervalWhenTheLevelIsResumed)
{
    const GameFolder game;
    PacedPlay first;
    first.wait(24).click(358, 657);  // the lesson's OK
    first.wait(3).click(76, 677);    // the band's "Map": the level is saved as it is
    first.wait(5);
    const PacedPlay::Run left = first.run(game, "--level river --mode 3", "by_image_left");
    EXPECT_EQ(left.count("lesson 4 shown"), 1) << left.log;
    EXPECT_TRUE(left.troubles.empty()) << testing::joined(left.troubles);

    PacedPlay back;
    back.wait(20).click(500, 400);  // the resumed level's pause: a click goes on
    back.wait(5.5).shot("resumed");
    back.wait(7).shot("interval_passed");
    const PacedPlay::Run resumed = back.run(game, "--level river --mode 3", "by_image_resumed");
    EXPECT_EQ(resumed.count("level \"river\" resumed from its save"), 1) << resumed.log;
    EXPECT_TRUE(resumed.troubles.empty()) << testing::joined(resumed.troubles);
    // The sky in its colours while the level runs; grey under a lesson.
    EXPECT_GT(testing::look_at(resumed.picture("resumed"), 720, 30).colour, 40) << "the lesson came straight back";
    EXPECT_LT(testing::look_at(resumed.picture("interval_passed"), 720, 30).colour, 10) << "the unlearned lesson never returned";
    EXPECT_EQ(resumed.count("lesson 4 shown"), 1) << resumed.log;
}

// Dark pixels (each channel below 60) of a rectangle of a picture: the outline of the pointer's
// picture where it shows.
int dark_pixels(Tulo::MemoryImage& picture, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = picture.GetBits()[y * picture.GetWidth() + x];
            n += ((p >> 16) & 0xFF) < 60 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60 ? 1 : 0;
        }
    return n;
}

// Under a mini-game's lesson the board does not answer the pointer. The rotation puzzle opens
// with its lesson while the pointer rests where the player left it: on the first piece, or off
// the board. Under the lesson the two look the same: the lesson's grey picture of the board has
// no hover frame round the piece, and the pointer stays the arrow (the hand reaches left of its
// point, the arrow does not). Once the lesson is read, the piece under the pointer shows its
// frame and the hand. A player who presses the piece as the lesson comes, and holds the button a
// moment, turns it: the game shows the turn as it plays it, and the grey picture shows the board
// as the press left it.
TEST(PersonPaceRun, AMiniGamesBoardDoesNotAnswerThePointerUnderItsLesson)
{
    constexpr int kPiece[] = {400, 262};  // within the first piece, above the lesson's box
    constexpr double kLessonOpened = 6.5;  // seconds of the script: the lesson came at about 6.43 s
    const struct {
        const char* name;
        int x;
        int y;
        bool pressed;  // as the lesson came, held for a second
    } rests[] = {{"off_the_board", 150, 620, false},
                 {"on_a_piece", kPiece[0], kPiece[1], false},
                 {"pressed_as_the_lesson_came", kPiece[0], kPiece[1], true}};
    std::vector<PacedPlay::Run> runs;
    for (const auto& rest : rests) {
        PacedPlay play;
        play.move(rest.x, rest.y);
        if (rest.pressed) {
            play.wait(kLessonOpened - play.now()).press(rest.x, rest.y);
            play.wait(0.5).shot("held").wait(0.5).release(rest.x, rest.y);
        }
        play.wait(25 - play.now()).shot("lesson");
        play.click(511, 428).wait(3).move(kPiece[0] + 1, kPiece[1]).wait(2).shot("played");
        const GameFolder game;
        runs.push_back(play.run(game, "--minigame puzzle_rotation:puzzle_rotation_garden",
                                std::string("pointer_") + rest.name));
        EXPECT_EQ(runs.back().count(kLessonShown), 1) << rest.name;
        EXPECT_TRUE(runs.back().troubles.empty()) << testing::joined(runs.back().troubles);
    }
    Tulo::MemoryImage& off = runs[0].picture("lesson");
    Tulo::MemoryImage& on = runs[1].picture("lesson");
    Tulo::MemoryImage& pressed = runs[2].picture("lesson");
    ASSERT_EQ(on.GetWidth(), 1024);
    ASSERT_EQ(off.GetWidth(), 1024);
    ASSERT_EQ(pressed.GetWidth(), 1024);
    // The piece's top and left edges, clear of the pointer's picture.
    EXPECT_EQ(testing::differing_pixels(off, on, 362, 232, 462, 240) + testing::differing_pixels(off, on, 360, 232, 368, 312), 0)
        << "the piece under the lesson shows the hover frame";
    EXPECT_EQ(dark_pixels(off, kPiece[0] - 12, kPiece[1] + 6, kPiece[0] - 1, kPiece[1] + 28), 0);
    EXPECT_EQ(dark_pixels(on, kPiece[0] - 12, kPiece[1] + 6, kPiece[0] - 1, kPiece[1] + 28), 0)
        << "the pointer is the hand under the lesson";
    // The pressed piece turned a quarter, in sight while the button was held and in the lesson's
    // grey picture after; the rest of the board as it was.
    EXPECT_GT(testing::differing_pixels(on, pressed, 362, 234, 462, 314), 2000) << "the grey picture misses the turn";
    EXPECT_EQ(testing::differing_pixels(on, pressed, 562, 234, 662, 314), 0);
    // While the button is held the game shows in its colours (the sun's piece as once the lesson
    // is read).
    Tulo::MemoryImage& played = runs[1].picture("played");
    EXPECT_EQ(testing::look_at(runs[2].picture("held"), 620, 270).colour, testing::look_at(played, 620, 270).colour)
        << "the game is greyed while the press plays on";
    EXPECT_GT(testing::pixels_of_colour(played, 362, 232, 462, 240, 255, 246, 192), 100) << "no hover frame once the lesson is read";
    EXPECT_GT(dark_pixels(played, kPiece[0] + 1 - 12, kPiece[1] + 6, kPiece[0], kPiece[1] + 28), 0)
        << "no hand over the piece once the lesson is read";
}

// The forester's bonus task done in his order (the big bowl, then the small one): its prize "+40!"
// rises from the bonus task's panel as he thanks, and shows whole, clear of his box.
TEST(PersonPaceRun, TheForestersPrizeShowsWholeBesideHisThanks)
{
    PacedPlay play;
    play.wait(25).click(356, 657);  // the task list's lesson, OK
    play.wait(30).click(229, 707);  // the hint's
    play.wait(20).click(818, 664);  // the clock's
    play.wait(20).click(110, 170);  // the cup
    play.wait(30).click(826, 634);  // the score's lesson, OK
    play.wait(25).click(350, 441);  // the apple
    play.wait(25).click(804, 598);  // the ghost meter's lesson, OK
    for (const Click& find : {Click{253, 182, 25}, Click{820, 411, 25}, Click{916, 376, 25}, Click{774, 417, 25}})
        play.wait(find.think).click(find.x, find.y);  // acorn, acorn, bell, key: half the list
    play.wait(30).click(335, 479);                    // his two finds, OK
    play.wait(20).click(276, 491);                    // the bonus task's lesson, OK
    play.wait(20).click(656, 411);                    // the big bowl
    play.wait(25).click(183, 173);                    // the small bowl: his task done
    play.wait(1.6).shot("thanks");

    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level forest --mode 0", "forester_prize");
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    // His box (its cream) and the prize (its gold, fading over the dark hut: green about 0.87 of
    // red, blue under 0.6 of it, unlike the panel's and the box's creams and the box's frame)
    // along the rows where both stand, left of the table.
    Tulo::MemoryImage& thanks = run.picture("thanks");
    const auto prize_gold = [&thanks](int x, int y) {
        const std::uint32_t p = thanks.GetBits()[y * thanks.GetWidth() + x];
        const double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r > 100 && std::abs(g / r - 0.87) < 0.06 && b / r < 0.6;
    };
    int box_left = 1024, prize_right = -1;
    for (int x = 0; x < 300; ++x)
        for (int y = 470; y < 506; ++y) {
            if (testing::pixels_of_colour(thanks, x, y, x + 1, y + 1, 250, 240, 215) > 0)
                box_left = std::min(box_left, x);
            if (prize_gold(x, y))
                prize_right = x;
        }
    ASSERT_LT(box_left, 600) << "no thanks box";
    ASSERT_GE(prize_right, 0) << "no prize";
    EXPECT_LT(prize_right + 8, box_left) << "the prize runs under the forester's box";
}

// A lesson on its timer waits while the player is between the two clicks of a pair: in the forest
// by pairs the hint lesson is due just after the first key of the list's pair is clicked, and the
// second key, clicked a second and a half later, takes the pair all the same (a find that puts the
// hint's lesson off for minutes); no lesson turns the scene grey meanwhile. Where the hint lesson's
// OK would have stood, the player presses on the panel, which changes nothing.
TEST(PersonPaceRun, ALessonDueBetweenTheClicksOfAPairLeavesTheSecondToThePair)
{
    constexpr int kKeys[][2] = {{316, 263}, {774, 417}};
    constexpr int kWindow[] = {700, 240};  // the night sky's blue
    PacedPlay play;
    play.wait(25).click(345, 673);  // the task list's lesson, OK
    play.wait(5).shot("before");
    // The hint lesson is due 10 s of play after the first closed, at about 35.4 s: the first key
    // just before, the second once the player has found it.
    play.wait(4.4).click(kKeys[0][0], kKeys[0][1]);
    play.wait(1.5).click(kKeys[1][0], kKeys[1][1]);
    play.wait(3).shot("pair").click(229, 707);
    play.wait(2).shot("after");

    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level forest --mode 1", "pair_as_lesson_opens");
    EXPECT_EQ(run.count("lesson 21 shown"), 0) << run.log;
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    EXPECT_GT(testing::look_at(run.picture("pair"), kWindow[0], kWindow[1]).colour,
              testing::look_at(run.picture("before"), kWindow[0], kWindow[1]).colour / 2)
        << "a lesson turned the scene grey between the clicks of the pair";
    // The score's row reads the pair's points ("Score: 0" before).
    EXPECT_GT(testing::differing_pixels(run.picture("before"), run.picture("after"), 874, 660, 1010, 688), 20)
        << "the second click of the pair did not reach the game";
}

// The hint used: a bar under its button shows the recharge, each find of the list adds a quarter (a fairy
// comes by meanwhile, whose lesson is read), and four finds charge it again. Not a line of fault
// in the log meanwhile.
TEST(PersonPaceRun, AHintUsedRechargesWithTheFindsAndLogsNoFault)
{
    constexpr int kHint[] = {76, 746};
    PacedPlay play;
    play.wait(25).click(356, 657);  // the task list's lesson, OK
    play.wait(30).click(229, 707);  // the hint's
    play.wait(20).click(818, 664);  // the clock's
    play.wait(4).shot("charged").click(kHint[0], kHint[1]);
    play.wait(2).shot("hint_used");
    play.wait(28).click(827, 494);  // a fairy comes while the hint charges: her lesson, OK
    play.wait(10).click(110, 170);  // the cup
    play.wait(30).click(826, 634);  // the score's lesson, OK
    play.wait(25).click(350, 441);  // the apple
    play.wait(2).shot("half");
    play.wait(23).click(804, 598);  // the ghost meter's lesson, OK
    play.wait(25).click(253, 182);  // the acorn
    play.wait(25).click(415, 518);  // the pine cone: four finds
    play.wait(3).shot("recharged");

    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level forest --mode 0", "hint_recharge");
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    // Under the button its charge bar comes at once, empty; it is half gold after two finds, and
    // gone again after four.
    Tulo::MemoryImage& charged = run.picture("charged");
    EXPECT_GT(testing::differing_pixels(charged, run.picture("hint_used"), 16, 762, 136, 768), 300);
    EXPECT_GT(testing::pixels_of_colour(run.picture("half"), 20, 762, 76, 768, 245, 197, 66), 100);
    EXPECT_EQ(testing::pixels_of_colour(run.picture("half"), 80, 762, 136, 768, 245, 197, 66), 0);
    EXPECT_EQ(testing::differing_pixels(charged, run.picture("recharged"), 16, 762, 136, 768), 0);
}

// The story's first talk, every way through it: whichever answers are chosen, the talk ends on a
// last line of its own, and its OK goes on to the forest's edge. "Not now" waits for the player to
// be ready and asks the first question again, so that way ends after a yes.
TEST(PersonPaceRun, EveryWayThroughTheFirstTalkEndsOnItsLastLine)
{
    constexpr Click next{955, 624, 20};
    constexpr Click ok{920, 699, 15};
    const Click yes{510, 519, 25}, not_now{510, 567, 25}, tell_me{510, 519, 25}, manage{510, 567, 25},
        ready{510, 519, 25};
    const struct {
        const char* way;
        std::vector<Click> clicks;  // from the question on
    } cases[] = {
        {"yes, tell me", {yes, next, tell_me, next, ok}},
        {"yes, I will manage", {yes, next, manage, ok}},
        {"not now, then ready and yes", {not_now, next, ready, yes, next, manage, ok}},
        // The arrow does not pass the question: it waits for an answer.
        {"the arrow on the question", {next, not_now, next, ready, yes, next, tell_me, next, ok}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        PacedPlay play;
        // A new player, "Play", the opening comic read page by page; then the guide's welcome.
        play.wait(7).type("Ann").key(13).wait(3).click(216, 244);
        for (int page = 0; page < 3; ++page)
            play.wait(page == 0 ? 8 : 5).click(920, 731);
        play.wait(20).click(next.x, next.y).wait(20).shot("question");
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            play.wait(c.clicks[i].think);
            if (i + 1 == c.clicks.size())
                play.shot("last_line");
            play.click(c.clicks[i].x, c.clicks[i].y);
            if (i == 0)
                play.wait(2).shot("after_first");
        }
        play.wait(10).shot("after_the_talk");
        const GameFolder game;
        const PacedPlay::Run run = play.run(game, "", c.way);
        EXPECT_NE(run.output.find("comic, dialogue, scenario"), std::string::npos)
            << "the talk did not end on its last line's OK:\n" << run.output;
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
        // The last line's OK stands inside the panel: the panel's right border beside it reads
        // as it does on the question, where there is no OK.
        EXPECT_EQ(testing::differing_pixels(run.picture("question"), run.picture("last_line"), 986, 676, 1003, 724), 0)
            << "the last line's OK runs into the panel's border";
        // The question's answers stay where the arrow was pressed, and go once one is chosen.
        const int answers_changed = testing::differing_pixels(run.picture("question"), run.picture("after_first"), 300, 500, 720, 590);
        if (c.clicks.front().x == next.x)
            EXPECT_EQ(answers_changed, 0) << "the arrow passed the question";
        else
            EXPECT_GT(answers_changed, 1000);
    }
}

}  // namespace
}  // namespace kovra::game
