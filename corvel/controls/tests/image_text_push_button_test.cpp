/*
 * Checks a button that has an image, a colour, a font and an animation per state, besides a text
 * and a sound. Its settings come from the skin, from its own entry or from the type that entry
 * names, and are read in the constructor. States are numbered normal, active, selected, disabled
 * from 0 to 3, and a move event switches between the first two. An auto-sized button takes on its
 * new size when it is drawn, so those tests draw before reading its geometry. Hit tests use the
 * rectangle, or the animation's pixels when the current state has one.
 */
#include "corvel/controls/image_text_push_button.h"
#include "corvel/events/input.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"

#include "corvel/a3d/animation.h"
#include "corvel/a3d/animation_file.h"
#include "corvel/a3d/tools/a3d_description.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/raster/rasterizer_table.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kovra::corvel {
namespace {

using testing::FixedAdvanceFont;

// target is declared before g, which takes its address; the canvas gets its size afterwards in the
// constructor body.
struct PushButtonSkin : ::testing::Test {
    testing::TestResources resources;
    testing::SkinFixture fixture;
    Tulo::MemoryImage target{nullptr};
    Tulo::Graphics g{&target};
    Input input;

    PushButtonSkin() { target.SetSize(64, 64); }
    void hover(ImageTextPushButton& button, math::Point2i at)
    {
        // The event is built from the input, so the new point has to be stored there first.
        input.set_position(at);
        (void)button.handle(PositionEvent(&input, {}));
    }
};

TEST_F(PushButtonSkin, ATypeGivesEverythingButTheText)
{
    // The type big leads to menu/buttons/big, and images, fonts, colours, size and sound are
    // looked up under that path.
    Tulo::MemoryImage* normal = resources.add_image("menu/buttons/big/normal", 8, 8);
    FixedAdvanceFont* font = resources.add_font("menu/buttons/big/font", std::make_unique<FixedAdvanceFont>());
    FixedAdvanceFont* active_font =
        resources.add_font("menu/buttons/big/active/font", std::make_unique<FixedAdvanceFont>(7));
    resources.add_image("menu/ok/normal", 8, 8);  // the button's own path is not read
    // The text is found by its text_path under menu/buttons in the language data, so ok gives OK!.
    testing::make_skin_with(fixture, resources,
                            R"(<menu><buttons><big dimensions="80;20" sound_path="snd/click_%state%">
                                 <normal color="1;2;3"/><active color="4;5;6;7"/></big></buttons>
                               <ok type="big" position="5;6" dimensions="10;10" text_path="ok"/></menu>)",
                            "<menu><buttons><ok>OK!</ok></buttons></menu>");
    ImageTextPushButton button(nullptr, "menu/ok");
    // The entry's own 10;10 loses to the 80;20 of the type, while the position is taken from the
    // entry.
    EXPECT_EQ(button.dimensions(), math::Dimensions2i(80, 20));
    EXPECT_EQ(button.position(), math::Point2i(5, 6));
    EXPECT_FALSE(button.is_auto_size());
    EXPECT_EQ(button.sound(), "snd/click_%state%");  // as written: no data folder in front
    EXPECT_EQ(button.state_image(0), normal);
    EXPECT_EQ(button.state_image(1), nullptr);
    // Three numbers give an opaque colour and a fourth sets the alpha. A state without a colour,
    // as selected here, is opaque black.
    EXPECT_EQ(button.state_color(0), Tulo::Color(1, 2, 3, 255));
    EXPECT_EQ(button.state_color(1), Tulo::Color(4, 5, 6, 7));
    EXPECT_EQ(button.state_color(2), Tulo::Color(0, 0, 0, 255));
    EXPECT_EQ(button.state_font(0), font);
    // The active state has a font under its own name; the normal state uses the one directly under
    // the type.
    EXPECT_EQ(button.state_font(1), active_font);
    EXPECT_EQ(button.text(), u"OK!");
}

TEST_F(PushButtonSkin, AnAutoSizedButtonKeepsItsCentre)
{
    resources.add_image("menu/play/normal", 120, 40);
    resources.add_image("menu/play/active", 130, 44);
    resources.add_image("menu/odd/normal", 41, 11);
    testing::make_skin_with(fixture, resources,
                            R"(<menu><play position="100;100"/><odd position="10;10"/></menu>)");
    ImageTextPushButton button(nullptr, "menu/play");
    // The skin gives no dimensions, so the size follows the image of the current state.
    ASSERT_TRUE(button.is_auto_size());
    EXPECT_EQ(button.dimensions(), math::Dimensions2i(120, 40));

    hover(button, {150, 120});
    button.draw(&g);
    EXPECT_EQ(button.dimensions(), math::Dimensions2i(130, 44));
    // The centre is (100 + 60, 100 + 20) = (160, 120). Around it the 130 x 44 image starts at 160
    // - 65 = 95 and 120 - 22 = 98.
    EXPECT_EQ(button.position(), math::Point2i(95, 98));
    hover(button, {0, 0});
    button.draw(&g);
    EXPECT_EQ(button.dimensions(), math::Dimensions2i(120, 40));
    // The size goes back around the same centre, so the button returns to its exact start and does
    // not drift with repeated hovering.
    EXPECT_EQ(button.position(), math::Point2i(100, 100));

    // Moving the button moves the centre it keeps.
    button.set_position({200, 10});
    hover(button, {210, 20});
    button.draw(&g);
    // Moved at its normal size, the button has its centre at (200 + 60, 10 + 20) = (260, 30),
    // which gives 260 - 65 = 195 and 30 - 22 = 8.
    EXPECT_EQ(button.position(), math::Point2i(195, 8));

    ImageTextPushButton odd(nullptr, "menu/odd");
    odd.set_state_image(nullptr, 0);
    odd.draw(&g);  // nothing to show: size 0 around the centre, 20 right of the old corner
    // Halves are rounded down: 41 / 2 = 20 and 11 / 2 = 5, so the centre is (30, 15), and a button
    // of size 0 sits right on it.
    EXPECT_EQ(odd.position(), math::Point2i(30, 15));
}

TEST_F(PushButtonSkin, TextIsCentredOnTheBaselineInTheStateColour)
{
    FixedAdvanceFont* font = resources.add_font("menu/t/font", std::make_unique<FixedAdvanceFont>(10, 20, 2, 15));
    testing::make_skin_with(fixture, resources,
                            R"(<menu><t position="0;0" dimensions="100;40"><normal color="9;8;7"/></t></menu>)");
    ImageTextPushButton button(nullptr, "menu/t");
    button.set_text(u"abc");
    button.draw(&g);
    // The test font records its draw calls, so the arguments are checked and not the pixels.
    ASSERT_EQ(font->draws.size(), 1u);
    // Three characters of 10 pixels make 30, and (100 - 30) / 2 = 35.
    EXPECT_EQ(font->draws[0].x, 35);
    EXPECT_EQ(font->draws[0].y, 25);
    EXPECT_EQ(font->draws[0].text, u"abc");
    EXPECT_EQ(font->draws[0].color, Tulo::Color(9, 8, 7, 255));

    // Auto-sized around a text: the font's measure.
    ImageTextPushButton sized(nullptr, "menu/none");
    // The skin has no entry menu/none, and without dimensions a button is auto-sized.
    EXPECT_TRUE(sized.is_auto_size());
}

TEST_F(PushButtonSkin, MissingFontsAreReportedOnce)
{
    testing::make_skin_with(fixture, resources, R"(<menu><x position="0;0" dimensions="50;20" text_path="x"/></menu>)",
                            "<menu><buttons><x>Go</x></buttons></menu>");
    // Has to exist before the button, whose constructor reports the missing font of each of the
    // four states.
    kovra::testing::LogCapture log;
    ImageTextPushButton button(nullptr, "menu/x");
    for (const char* line : {"No normal.font for menu/x", "No active.font for menu/x", "No selected.font for menu/x",
                             "No disabled.font for menu/x"})
        EXPECT_EQ(log.count(line), 1) << line;
    button.draw(&g);
    button.draw(&g);
    // Drawing reports the missing font under a message of its own, and the second draw stays
    // quiet. The text is there even though it has no font.
    EXPECT_EQ(log.count("!m->state_curr().font, base = menu/x"), 1);
    EXPECT_EQ(button.text(), u"Go");
}

TEST_F(PushButtonSkin, StateImagesOutsideTheFourStates)
{
    resources.add_image("menu/s/normal", 4, 4);
    testing::make_skin_with(fixture, resources, R"(<menu><s dimensions="4;4"/></menu>)");
    ImageTextPushButton button(nullptr, "menu/s");
    Tulo::MemoryImage other(nullptr);
    // The numbers just below and just above the valid 0 to 3: setting an image there does nothing,
    // and reading gives null.
    for (const int state : {-1, 4}) {
        button.set_state_image(&other, state);
        EXPECT_EQ(button.state_image(state), nullptr);
    }
    button.set_state_image(&other, 3);
    EXPECT_EQ(button.state_image(3), &other);
    EXPECT_TRUE(button.is_editable());
}

TEST_F(PushButtonSkin, AnAnimationsOwnPixelsAreTheHitArea)
{
    // A red square from x 20 to 40, right of the button's 10 x 10 rectangle.
    std::vector<std::uint32_t> red(16, 0xFFFF0000);
    ASSERT_TRUE(Tulo::SavePng((fixture.dir() / "red.png").string(), red.data(), 4, 4));
    // Downwards is negative in the description: y 0 to -10 covers the 10 pixels below the button's
    // top edge. For a button at (100, 100) the square is x 120 to 140 and y 100 to 110.
    std::istringstream description("object square\n texture red.png\n quad 20 0 40 -10\n");
    const std::string file = (fixture.dir() / "square.a3d").string();
    ASSERT_TRUE(a3d::save_animation_file(file, *a3d::build_animation(description)));
    Tulo::InitRasterizerTable();
    testing::make_skin_with(fixture, resources,
                            R"(<menu><anim position="100;100" dimensions="10;10"><normal animation_3d_path=")" + file +
                                R"("/></anim></menu>)");
    ImageTextPushButton button(nullptr, "menu/anim");
    EXPECT_FALSE(button.contains({105, 105}));  // inside the rectangle, nothing drawn there
    // The point is 30 right of the button's corner and 5 below it, inside the square. In the next
    // check 12 below is past its 10 pixels.
    EXPECT_TRUE(button.contains({130, 105}));
    EXPECT_FALSE(button.contains({130, 112}));

    hover(button, {130, 105});
    // The move was judged by the normal state's animation, so the button became active outside its
    // rectangle. From then on the active state decides, and its rectangle ends at x 110.
    EXPECT_TRUE(button.is_hovered());
    EXPECT_FALSE(button.contains({130, 105}));  // the active state has no animation: its rectangle counts
}

}  // namespace
}  // namespace kovra::corvel
