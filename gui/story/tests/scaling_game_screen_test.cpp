/*
 * Tests how a full-screen picture shrinks into a box, first as the bare scaling_frame calculation,
 * then through a ScalingGameScreen on a session's screen stack. FakeScene supplies the pictures
 * and the level id, common_skin builds the markup, and ScalingRun pushes the screen and counts its
 * calls to the owner. Pushes and pops are only requested, so a tick must follow before a test
 * looks at the stack, while an input changes the state and calls the owner at once.
 */
#include "gui/story/scaling_game_screen.h"

#include "gui/session/tests/session_fixture.h"

#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace kovra::game::gui {
namespace {

using testing::SessionFixture;

TEST(ScalingFrame, ThePictureShrinksFromTheWholeScreenIntoTheBox)
{
    // The drawn rectangle of a picture scaled about its centre: left = x + w (1 - k) / 2.
    const struct {
        const char* name;
        int w, h;
        Tulo::Rect box;
        // How far the move has gone: 0 is the whole picture, 1 is the picture on its box.
        float m;
        // Half way, 1 / scale stands midway between 1 and 2, so the scale is 1 / 1.5 = 2/3. By
        // then (1 - 2/3) / (1 - 1/2) = 2/3 of the shrinking is done, and the corner has covered
        // the same share of its way: left 66.67, top 33.33.
        float scale, left, top;
    } cases[] = {
        {"start: the whole picture at the origin", 1024, 768, {100, 50, 512, 384}, 0.0f, 1.0f, 0.0f, 0.0f},
        {"end: exactly on a box of the same proportions", 1024, 768, {100, 50, 512, 384}, 1.0f, 0.5f, 100.0f, 50.0f},
        {"half way", 1024, 768, {100, 50, 512, 384}, 0.5f, 2.0f / 3.0f, 100.0f * 2.0f / 3.0f, 50.0f * 2.0f / 3.0f},
        {"a box of the picture's size only moves it", 1024, 768, {40, 30, 1024, 768}, 0.5f, 1.0f, 20.0f, 15.0f},
        {"same size, end on the box", 1024, 768, {40, 30, 1024, 768}, 1.0f, 1.0f, 40.0f, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = scaling_frame(c.w, c.h, c.box, c.m);
        // The result may be empty, so the test has to stop here before reading it.
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->scale, c.scale, 1e-5f);
        // x is the offset before scaling about the centre, not the drawn edge. Half way it must be
        // 66.67 - 1024 / 6 = -104 for the edge to fall at 66.67.
        EXPECT_NEAR(frame->x + c.w * (1.0f - frame->scale) / 2.0f, c.left, 1e-3f);
        EXPECT_NEAR(frame->y + c.h * (1.0f - frame->scale) / 2.0f, c.top, 1e-3f);
        // With a box of the picture's size the scale never changes, and a position taken as a
        // share of that change would be 0 / 0.
        EXPECT_TRUE(std::isfinite(frame->x) && std::isfinite(frame->y));
    }
}

TEST(ScalingFrame, AnEmptyBoxGivesNoFrame)
{
    // One side of zero is enough to make a box empty, wherever the box stands.
    for (const Tulo::Rect box : {Tulo::Rect{0, 0, 0, 0}, Tulo::Rect{10, 10, 0, 50}, Tulo::Rect{10, 10, 50, 0}})
        EXPECT_FALSE(scaling_frame(1024, 768, box, 0.5f));
}

// The screenshot is 1024x768, so proportional_box halves it exactly; the interface picture is 200
// wide, which makes -200 the place where it has just left the screen.
class FakeScene final : public ScalingGameSource {
public:
    std::shared_ptr<Tulo::MemoryImage> make_screenshot() override
    {
        auto picture = std::make_shared<Tulo::MemoryImage>();
        picture->SetSize(1024, 768);
        return picture;
    }
    std::shared_ptr<Tulo::Image> interface_picture() override
    {
        auto picture = std::make_shared<Tulo::MemoryImage>();
        picture->SetSize(200, 768);
        return picture;
    }
    std::string level_id() const override { return "forest"; }
};

// The box is pasted in as a whole element, so an empty string leaves game_image_box_dst out of the
// skin altogether.
std::string common_skin(const char* poping_type, const char* box)
{
    return std::string(R"(<menu><ScalingGameScreen poping_type=")") + poping_type + R"(">)" +
           R"(<interface><movement accel_abs="4000" speed_max_abs="2000" back_accel_abs="4000"/></interface>)" +
           box + R"(<text position="10;10" dimensions="400;30" color="255;255;255"/></ScalingGameScreen></menu>)";
}

const char* const proportional_box = R"(<game_image_box_dst position="100;50" dimensions="512;384"/>)";

// The end callback captures this, so a run must stay where it was built. The screen is declared
// after the fixture and the scene it was given, and so is destroyed before them.
struct ScalingRun {
    ScalingRun(const char* poping_type, const char* box = proportional_box)
        : f(R"(<menu><ScalingGameScreen><text_1 position="0;0" dimensions="10;10"/></ScalingGameScreen></menu>)",
            common_skin(poping_type, box),
            "<menu><ScalingGameScreen><forest>The forest</forest><text_1>Done</text_1></ScalingGameScreen></menu>")
    {
        screen = std::make_shared<ScalingGameScreen>(&f.system, scene, [this] { ++ends; });
        f.system.request_push_screen(screen.get());
        // Carries out the requested push; without it the screen would not be on the stack yet.
        f.tick();
    }
    // Ticks until the state is reached; false after many.
    bool run_to(ScalingGameScreen::State state)
    {
        // The limit makes a state that never comes a failed check instead of an endless loop. No
        // tick is spent if the state is already reached.
        for (int i = 0; i < 1000 && screen->state() != state; ++i)
            f.tick();
        return screen->state() == state;
    }
    SessionFixture f;
    FakeScene scene;
    std::shared_ptr<ScalingGameScreen> screen;
    int ends = 0;
};

TEST(ScalingGameScreen, RunsThroughItsStatesAndCallsTheOwnerAtCompletion)
{
    ScalingRun run("");
    EXPECT_EQ(run.screen->level_caption().text(), u"The forest");
    EXPECT_EQ(run.screen->second_caption().text(), u"Done");
    ASSERT_TRUE(run.run_to(ScalingGameScreen::state_scaling));
    // Scaling begins only when the interface, 200 wide, is wholly off the left edge.
    EXPECT_FLOAT_EQ(run.screen->interface_x(), -200.0f);
    EXPECT_EQ(run.ends, 0);
    ASSERT_TRUE(run.run_to(ScalingGameScreen::state_complete));
    EXPECT_FLOAT_EQ(run.screen->frame().scale, 0.5f);
    EXPECT_EQ(run.ends, 1);
    EXPECT_FALSE(run.f.system.is_empty());  // it waits for the owner's next screen to leave
}

TEST(ScalingGameScreen, EveryInputStepsOnAsItsStateSays)
{
    const struct {
        const char* name;
        const char* poping_type;
        // Played in order with no tick between them, so the steps come from the inputs alone and
        // not from passing time.
        const char* inputs;  // c click, e Escape, n Enter
        ScalingGameScreen::State state;
        int ends;
        bool popped;
    } cases[] = {
        {"Escape while the interface leaves", "", "e", ScalingGameScreen::state_complete, 1, false},
        {"Enter while the interface leaves", "", "n", ScalingGameScreen::state_complete, 1, false},
        {"click, click: scaling then complete", "", "cc", ScalingGameScreen::state_complete, 1, false},
        {"a third click pops", "", "ccc", ScalingGameScreen::state_complete, 1, true},
        {"by click: complete calls nobody", "poping_by_click", "cc", ScalingGameScreen::state_complete, 0, false},
        {"by click: the click at the end calls back and pops", "poping_by_click", "ccc",
         ScalingGameScreen::state_complete, 1, true},
        {"by click: Escape then click", "poping_by_click", "ec", ScalingGameScreen::state_complete, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScalingRun run(c.poping_type);
        for (const char* input = c.inputs; *input; ++input) {
            if (*input == 'c')
                run.screen->on_select_press();
            else if (*input == 'e')
                run.screen->on_back();
            else
                run.screen->on_forward();
        }
        // State and calls are checked before the tick, as both must follow from the input itself;
        // the pop shows only after it.
        EXPECT_EQ(run.screen->state(), c.state);
        EXPECT_EQ(run.ends, c.ends);
        run.f.tick();
        EXPECT_EQ(run.f.system.is_empty(), c.popped);
    }
}

TEST(ScalingGameScreen, PopsItselfOnceTheOwnersNextModalScreenIsGone)
{
    // A modal screen leaves it running, so it sees that it was covered.
    ScalingRun run("");
    // Skips the animation: the screen is complete and has called its owner before the next one
    // covers it.
    run.screen->on_back();
    corvel::BasicScreen next(&run.f.system, "");
    run.f.system.request_push_modal_screen(&next);
    run.f.tick();
    run.f.tick();
    EXPECT_TRUE(run.screen->is_covered());
    run.f.system.request_pop_screen();
    run.f.tick();  // the scaling screen is active again and asks for its own pop
    run.f.tick();
    EXPECT_TRUE(run.f.system.is_empty());
}

TEST(ScalingGameScreen, StaysUnderAFollowingScreenPushedAsTheFirstLeaves)
{
    // The owner closes one mini-game and opens the next in the same tick: the scaling screen is
    // on top for a moment between the two and must not pop the newcomer.
    ScalingRun run("");
    run.screen->on_back();
    corvel::BasicScreen first(&run.f.system, "");
    corvel::BasicScreen second(&run.f.system, "");
    run.f.system.request_push_modal_screen(&first);
    run.f.tick();
    run.f.tick();
    run.f.system.request_pop_screen();
    run.f.system.request_push_modal_screen(&second);
    // More ticks than a switch needs, so that a mistaken pop request would have time to take
    // effect and remove the second screen.
    for (int i = 0; i < 3; ++i)
        run.f.tick();
    EXPECT_EQ(run.f.system.top_screen(), &second);
    EXPECT_TRUE(run.f.system.contains(run.screen.get()));
    // With the second screen gone and nothing following it, the scaling screen has to leave by
    // itself.
    run.f.system.request_pop_screen();
    run.f.tick();
    run.f.tick();
    EXPECT_TRUE(run.f.system.is_empty());
}

TEST(ScalingGameScreen, AMissingBoxIsReportedAndSkipsStraightToTheEnd)
{
    // Declared before the run, because the report comes while the run is being set up.
    const kovra::testing::LogCapture log;
    ScalingRun run("", "");
    EXPECT_EQ(log.expectations(R"(common_skin().value_exist(base_ + "/game_image_box_dst", "position"))"), 1);
    // With a box, one click would stop at state_scaling; here the same click also completes and
    // calls the owner.
    run.screen->on_select_press();  // into scaling: nothing to shrink into
    EXPECT_EQ(run.screen->state(), ScalingGameScreen::state_complete);
    EXPECT_EQ(run.ends, 1);
    run.f.tick();
}

}  // namespace
}  // namespace kovra::game::gui
