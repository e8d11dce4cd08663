/*
 * Checks how the A3D animation screen reads its captions, times them, reveals their characters and
 * decides when to close. Each run builds a session from skin and text strings, requests a push of
 * the screen and counts the calls of its end callback. Time moves only through the fixture's ticks
 * of 17 ms, so the expected steps are worked out from that number. Tests that play the real
 * "intro" animation must first switch the working directory to the parent of the built data.
 */
#include "gui/story/animation_a3d_screen.h"

#include "gui/session/tests/session_fixture.h"

#include "base/config/config_store.h"
#include "corvel/a3d/animation.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/static_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kovra::game::gui {
namespace {

using testing::SessionFixture;

// Runs in the built data's parent, where the game runs, so that "data/..." paths resolve.
class InBuiltDataParent {
public:
    // The old directory is stored before the body changes it. The working directory belongs to the
    // whole process, so the destructor has to put it back for the tests that follow.
    InBuiltDataParent() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(std::filesystem::path(KOVRA_GUI_BUILT_DATA_DIR).parent_path());
    }
    ~InBuiltDataParent() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

// The captions of the animation "cut" (a name without a file) or "intro" (the demo's cut-scene).
std::string fragments_skin(const std::string& fragments, const std::string& text_attributes = {})
{
    // The same content goes under both names, so a test picks "cut" or "intro" without needing
    // another skin.
    const std::string one = "<text " + text_attributes + "/>" + fragments;
    return "<menu><level_actions><animation_a3d><cut>" + one + "</cut><intro>" + one +
           "</intro></animation_a3d></level_actions></menu>";
}

// Only caption 0 has a text under each name. Captions with higher numbers therefore come out
// empty.
const char* const fragments_texts =
    "<menu><level_actions><animation_a3d><cut><text_fragment_0>The rope snaps.</text_fragment_0>"
    "</cut><intro><text_fragment_0>The harbour.</text_fragment_0></intro></animation_a3d></level_actions></menu>";

// Keeps a session and the screen pushed into it together. Members are destroyed in reverse order,
// so the screen's pointer is released before the session it refers to. The end callback captures
// this, so a run must stay where it was built and not be copied or moved.
struct A3dRun {
    A3dRun(const std::string& skin, const std::string& name) : f(skin, "<common/>", fragments_texts)
    {
        screen = std::make_shared<AnimationA3D_Screen>(&f.system, name, [this] { ++ends; });
        // This is only a request, made with a plain pointer; the push itself happens in a later
        // tick.
        f.system.request_push_screen(screen.get());
    }
    SessionFixture f;
    std::shared_ptr<AnimationA3D_Screen> screen;
    int ends = 0;
};

TEST(AnimationA3D_Screen, ReadsCaptionsUpToTheFirstWithoutLifeTime)
{
    // Caption 1 has a life time of 0 and still counts, because the attribute is there. Caption 2
    // lacks the attribute and ends the list, so caption 3 is not read although it is complete.
    // That leaves two captions.
    A3dRun run(fragments_skin(R"(<text_fragment_0 position="10;20" dimensions="300;40" life_time="1.5"/>)"
                              R"(<text_fragment_1 position="5;6" dimensions="7;8" life_time="0"/>)"
                              R"(<text_fragment_2 position="5;6" dimensions="7;8"/>)"
                              R"(<text_fragment_3 position="5;6" dimensions="7;8" life_time="2"/>)"),
               "cut");
    const auto& fragments = run.screen->fragments();
    ASSERT_EQ(fragments.size(), 2u);
    EXPECT_EQ(fragments[0].text, u"The rope snaps.");
    EXPECT_EQ(fragments[0].rect, (Tulo::Rect{10, 20, 300, 40}));
    EXPECT_FLOAT_EQ(fragments[0].life_time, 1.5f);
    EXPECT_EQ(fragments[1].text, u"");  // no element in the texts: an empty caption
    // The first caption is already set up, with its text and place, before any tick.
    EXPECT_EQ(run.screen->caption().text(), u"The rope snaps.");
    EXPECT_EQ(run.screen->caption().position(), math::Point2i(10, 20));
    EXPECT_EQ(run.screen->caption().dimensions(), math::Dimensions2i(300, 40));
}

TEST(AnimationA3D_Screen, CaptionsFollowTheirLifeTimesAndTheCloseButtonEnds)
{
    // Ticks of 17 ms: a caption of 0 s goes at the first step, one of 0.05 s at the third.
    A3dRun run(fragments_skin(R"(<text_fragment_0 position="0;0" dimensions="100;20" life_time="0"/>)"
                              R"(<text_fragment_1 position="0;30" dimensions="100;20" life_time="0.05"/>)"
                              R"(<text_fragment_2 position="0;60" dimensions="100;20" life_time="10"/>)"),
               "cut");
    run.f.tick();  // pushed; the first step shows the second caption
    EXPECT_EQ(run.screen->fragment_index(), 1u);
    // Caption 1 needs 0.05 s. Two more ticks give 0.034 s, which is too little; the third brings
    // 0.051 s and moves on to caption 2.
    run.f.tick();
    run.f.tick();
    EXPECT_EQ(run.screen->fragment_index(), 1u);
    run.f.tick();
    EXPECT_EQ(run.screen->fragment_index(), 2u);
    EXPECT_TRUE(run.screen->caption().is_visible());
    EXPECT_EQ(run.ends, 0);
    // Pressing the button calls the end callback at once, while the screen leaves the system only
    // in the next tick.
    run.screen->close_button().set_pressed(true);
    EXPECT_EQ(run.ends, 1);
    run.f.tick();
    EXPECT_TRUE(run.f.system.is_empty());
}

TEST(AnimationA3D_Screen, CharactersAppearByTheSkinsSpeedOrOneEveryTenthOfASecond)
{
    // The attribute is a time per character, so a larger value is slower: 0.55 / 0.1 gives 5 whole
    // characters and 0.55 / 0.25 gives 2. Both quotients lie well away from a whole number, so
    // float rounding cannot change the count.
    const struct {
        const char* attributes;
        int expect_revealed;  // after 0.55 s
    } cases[] = {
        {"", 5},
        {R"(char_appear_speed="0.25")", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("attributes: ") + c.attributes);
        A3dRun run(fragments_skin(R"(<text_fragment_0 position="0;0" dimensions="300;20" life_time="9"/>)",
                                  c.attributes),
                   "cut");
        // The reveal is advanced directly, without ticks, so the caption's life time plays no part
        // here.
        run.screen->caption().advance_reveal(0.55f);
        EXPECT_EQ(run.screen->caption().revealed_count(), c.expect_revealed);
    }
}

TEST(AnimationA3D_Screen, NothingToShowOrTheSkipSwitchClosesAtOnce)
{
    // In the first case the caption list is empty and "cut" has no animation file, so nothing can
    // be shown. In the second both exist, and only the switch closes the screen.
    const struct {
        const char* name;
        const char* fragments;
        const char* animation;
        bool skip;
    } cases[] = {
        {"no life time on the first caption, no animation", R"(<text_fragment_0 position="0;0"/>)", "cut", false},
        {"skip switch with captions and animation", R"(<text_fragment_0 life_time="3"/>)", "intro", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InBuiltDataParent in_data;
        // The switch must be set and loaded before the run below creates its screen.
        corvel::application_config().set("debug/@skip_actions_animation_a3d", c.skip);
        (void)corvel::application_config().load_values();
        A3dRun run(fragments_skin(c.fragments), c.animation);
        run.f.tick();
        EXPECT_EQ(run.ends, 1);
        run.f.tick();
        EXPECT_TRUE(run.f.system.is_empty());
        // The configuration outlives this test, so the switch is turned off again for the others.
        // The checks in the loop are EXPECTs, which do not return early, so a failed one still
        // reaches this line.
        corvel::application_config().set("debug/@skip_actions_animation_a3d", false);
        (void)corvel::application_config().load_values();
    }
}

TEST(AnimationA3D_Screen, AnAnimationWithoutCaptionsPlaysToItsEndThenCloses)
{
    const InBuiltDataParent in_data;
    A3dRun run(fragments_skin(""), "intro");
    // An ASSERT, because the next line dereferences the animation.
    ASSERT_TRUE(run.screen->player().has_animation());
    const float duration = run.screen->player().animation()->duration();
    ASSERT_GT(duration, 1.0f);
    // Rounded down. For a duration of 2 s this gives 117 steps: 116 ticks make 1.972 s, still
    // inside the animation, and four more make 2.04 s, just past its end.
    const int steps = static_cast<int>(duration / 0.017f);
    for (int i = 0; i < steps - 1; ++i)
        run.f.tick();
    EXPECT_EQ(run.ends, 0);  // still playing
    for (int i = 0; i < 4; ++i)
        run.f.tick();
    EXPECT_EQ(run.ends, 1);
}

TEST(AnimationA3D_Screen, AfterTheLastCaptionTheAnimationPlaysOnToItsEnd)
{
    const InBuiltDataParent in_data;
    A3dRun run(fragments_skin(R"(<text_fragment_0 position="0;0" dimensions="100;20" life_time="0.1"/>)"), "intro");
    // The caption lives 0.1 s and is gone after 6 ticks (0.102 s). Ten ticks reach 0.17 s, when
    // only the animation is left to keep the screen open.
    for (int i = 0; i < 10; ++i)
        run.f.tick();
    EXPECT_FALSE(run.screen->caption().is_visible());
    EXPECT_EQ(run.ends, 0);
    const float duration = run.screen->player().animation()->duration();
    // These ticks alone cover the whole duration, and the ten before them come on top, so the end
    // is surely passed.
    for (int i = 0; i < static_cast<int>(duration / 0.017f) + 2; ++i)
        run.f.tick();
    EXPECT_EQ(run.ends, 1);
}

}  // namespace
}  // namespace kovra::game::gui
