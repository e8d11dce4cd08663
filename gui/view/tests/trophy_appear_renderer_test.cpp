/*
 * Checks how a trophy's appearance on the field reacts to announcements of other trophies, and how
 * a bought trophy fades in. A helper builds trophies that differ only in index and group, and
 * another owns a session through which game actions are sent. The renderer is created on that
 * session first, so an action sent afterwards reaches it and changes what it reports and draws.
 */
#include "gui/view/trophy_appear_renderer.h"

#include "gui/field/field_action_data.h"
#include "gui/testing/test_images.h"

#include "core/player/profiles.h"
#include "core/session/session.h"
#include "framework/image/graphics.h"
#include "logic/actions/session_game_actions.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

core::Trophy trophy_renderer_trophy(int index, const char* group)
{
    core::Trophy t;
    t.chapter = 0;
    t.slot = 1;
    t.index = index;
    t.fname = "lamp";
    t.pos = {2, 2};
    t.group = group;
    return t;
}

// The order of the members matters: the session is built from the profiles and the folder, so both
// must be declared before it.
struct TrophyRendererSession {
    platform::testing::TempDir folder;
    core::Profiles profiles;
    core::SingleSession session{profiles, folder.path().string() + "/", std::make_unique<logic::SessionGameActions>()};

    // The action id is a template argument of with, so the run-time id has to be turned into one
    // by a branch. An id other than trophy_appears is sent as trophy_shown.
    void send(logic::GameActionId id, const core::Trophy& trophy)
    {
        auto data = std::make_shared<GameActionData_Trophy>(trophy_info(trophy));
        logic::GameAction action = id == logic::GameActionId::trophy_appears
                                       ? logic::GameAction::with<logic::GameActionId::trophy_appears>(data)
                                       : logic::GameAction::with<logic::GameActionId::trophy_shown>(data);
        logic::game_packet_sender(session.game_actions())->send(action);
    }
};

TEST(TrophyAppearRenderer, ATrophyOfTheSameGroupTakesItsPlaceOrHidesItForAFrame)
{
    // The renderer under test shows index 0 of group "lamp". A rival needs another index and the
    // same non-empty group: an appearing rival finishes the renderer, a shown one hides it for a
    // single draw.
    const struct {
        logic::GameActionId id;
        int other_index;
        const char* other_group;
        bool finished;
        bool drawn_next_frame;
    } cases[] = {
        {logic::GameActionId::trophy_appears, 1, "lamp", true, false},   // replaced for good
        {logic::GameActionId::trophy_appears, 0, "lamp", false, true},   // itself, announced again
        {logic::GameActionId::trophy_appears, 1, "", false, true},       // no group: no rival
        {logic::GameActionId::trophy_shown, 1, "lamp", false, false},    // previewed: hidden one frame
        {logic::GameActionId::trophy_shown, 1, "vase", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.id)) + " " + c.other_group);
        TrophyRendererSession s;
        TrophyAppearRenderer renderer(&s.session, trophy_renderer_trophy(0, "lamp"), {},
                                      kovra::testing::solid_image(2, 2, 0xFFFF0000), {2, 2}, 3, 255.0f);
        EXPECT_EQ(renderer.level(), 3);
        s.send(c.id, trophy_renderer_trophy(c.other_index, c.other_group));
        EXPECT_EQ(renderer.is_finished(), c.finished);
        auto canvas = kovra::testing::solid_image(6, 6, 0xFF000000);
        Tulo::Graphics g(canvas.get());
        // Pixel (3, 3) of the 6-pixel-wide canvas lies under the picture; on the black background
        // its red channel passes 200 only once the picture is drawn.
        const auto red_at_picture = [&canvas] { return ((canvas->GetBits()[3 * 6 + 3] >> 16) & 0xFF) > 200; };
        renderer.draw(&g);
        EXPECT_EQ(red_at_picture(), c.drawn_next_frame) << std::hex << canvas->GetBits()[3 * 6 + 3];
        // The canvas is not cleared in between, so this second draw tells most in the previewed
        // case, where the pixel goes from black to red.
        renderer.draw(&g);  // the preview hides one frame only
        EXPECT_EQ(red_at_picture(), !c.finished);
    }
}

TEST(TrophyAppearRenderer, ABoughtTrophyFadesInWithinASecond)
{
    TrophyRendererSession s;
    const auto image = kovra::testing::solid_image(2, 2, 0xFFFF0000);
    const auto renderer = make_trophy_take_effect(&s.session, trophy_renderer_trophy(0, ""), image, {0, 0}, 1);
    EXPECT_EQ(renderer->alpha(), 0.0f);
    renderer->update(0.5f);
    EXPECT_NEAR(renderer->alpha(), 127.5f, 0.01f);
    // The fade runs at 255 per second, so 1.25 seconds in all would give 318.75; the alpha has to
    // stop at 255.
    renderer->update(0.75f);
    EXPECT_EQ(renderer->alpha(), 255.0f);
}

}  // namespace
}  // namespace kovra::game::gui
