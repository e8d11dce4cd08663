/*
 * Checks how a level button fades and where it can be hit, using a skin that holds one button
 * entry: a 30 by 20 rectangle at (10, 20). The skin is made in the fixture's constructor, so it
 * exists before either test constructs its button from the matching key.
 */
#include "gui/interface/level_button.h"

#include "base/testing/log_capture.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

struct LevelButtonSkin : ::testing::Test {
    corvel::testing::TestResources resources;
    corvel::testing::SkinFixture fixture;

    LevelButtonSkin()
    {
        corvel::testing::make_skin_with(
            fixture, resources,
            R"(<menu><campaign><levels><forest position="10;20" dimensions="30;20" image="forest"/></levels></campaign></menu>)");
    }
};

TEST_F(LevelButtonSkin, FadesInWithinASecondWhenAvailableAndOutWhenNot)
{
    // Capturing starts before the button is constructed, so messages logged during construction
    // are counted.
    const kovra::testing::LogCapture log;
    LevelButton button(nullptr, "menu/campaign/levels/forest", "forest", "level_forest");
    EXPECT_EQ(button.level_key(), "forest");
    EXPECT_EQ(button.level_id(), "level_forest");
    // No picture and no animation under data/Gui/Buttons/Levels/forest: reported, drawn as nothing.
    EXPECT_EQ(log.expectations("Could not find image and animation: data/Gui/Buttons/Levels/forest-normal"), 1);
    EXPECT_EQ(log.expectations("Could not find image and animation: data/Gui/Buttons/Levels/forest-normal-active"), 1);

    // Each step continues from the alpha the previous one left. At 255 per second, 0.5 s gives
    // 127.5 and 0.25 s more gives 191.25; the longer steps stop at 255 and 0.
    const struct {
        bool available;
        float dt;
        float alpha;
    } steps[] = {{false, 0.5f, 0.0f}, {true, 0.5f, 127.5f}, {true, 0.25f, 191.25f}, {true, 1.0f, 255.0f},
                 {false, 0.5f, 127.5f}, {false, 2.0f, 0.0f}};
    for (const auto& s : steps) {
        button.set_available(s.available);
        button.update_alpha(s.dt);
        EXPECT_FLOAT_EQ(button.alpha(), s.alpha);
    }
}

TEST_F(LevelButtonSkin, WithoutAnimationsTheButtonsOwnRectangleIsHit)
{
    LevelButton button(nullptr, "menu/campaign/levels/forest", "forest", "level_forest");
    EXPECT_EQ(button.current_animation(), nullptr);
    // The rectangle spans x from 10 to 40, so x 15 is inside and x 5 is left of it.
    EXPECT_TRUE(button.contains({15, 25}));
    EXPECT_FALSE(button.contains({5, 25}));
}

}  // namespace
}  // namespace kovra::game::gui
