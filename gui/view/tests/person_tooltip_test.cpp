// The person renderer (its tooltip with a button and the pause around it, its placement) and the
// tooltip renderer of level objects (fading, closing, the gone callback).

#include "gui/view/person_renderer.h"
#include "gui/view/tooltip_renderer.h"

#include "core/tests/fake_skin_attributes.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/static_controls.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "gui/testing/test_images.h"
#include "gui/lib/tooltip_text_button.h"
#include "gui/testing/game_desktop.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/game.h"
#include "logic/objects/tooltip_interface.h"
#include "logic/persons/person.h"
#include "logic/objects_data/obj_data.h"
#include "logic/testing/fake_skin.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

using State = logic::Person::State;

// Starts a level with one person and updates the game until that person is shown, the state in
// which a renderer opens the tooltip. The tooltip's text comes from the skin made here, through
// the person's language path, and its borders come from the common skin.
class PersonRendererTest : public ::testing::Test {
protected:
    PersonRendererTest()
    {
        skins.make_skin("<menu/>", "<persons><ann>Find my cat</ann></persons>");
        skins.make_common_skin(R"(<menu><game><persons><tooltip><border left="10" top="10" right="10" bottom="10"/>
            </tooltip></persons></game></menu>)");
        logic::testing::use_default_config();  // a screen of 768 rows: persons stand at its foot
        // Registers a size without any picture behind it, so the person can be placed while its
        // renderer finds no image to draw.
        fake_skin.add_image("persons/ann.png", 200, 300);
        level.start();
        logic::PersonParams params;
        params.image_path = "persons/ann.png";
        params.lang_xml_path = "persons/ann";
        params.move_params = {2, 1, 2};
        params.tooltip_position = {150, 20};
        person = std::make_shared<logic::Person>(params);
        level.game.add_obj(person);
        // The limit of 1000 steps keeps a person who never arrives from hanging the test; the
        // state is asserted in the first test.
        for (int i = 0; i < 1000 && person->state() != State::shown; ++i)
            level.game.update(0.1f);
    }

    corvel::testing::SkinFixture skins;
    logic::testing::FakeSkin fake_skin;
    // Declared before the desktop, which refers to its game and so has to be destroyed first.
    logic::testing::LevelGame level;
    testing::GameDesktop desktop{level.game};
    std::shared_ptr<logic::Person> person;
};

TEST_F(PersonRendererTest, AWaitingPersonShowsItsTooltipOnceAndPausesTheGameUntilTheButton)
{
    ASSERT_EQ(person->state(), State::shown);
    PersonRenderer renderer(&desktop, person);
    EXPECT_EQ(renderer.image(), nullptr);  // not in the skin: not drawn, the tooltip still shown
    // The first update opens the tooltip and pauses the game. Later updates must keep that same
    // tooltip, which the pointer comparison below checks.
    renderer.update(0.0f);
    ASSERT_NE(renderer.tooltip(), nullptr);
    EXPECT_EQ(renderer.tooltip()->text().text(), u"Find my cat");
    EXPECT_TRUE(level.game.is_paused());
    const auto first = renderer.tooltip();
    renderer.update(0.0f);
    EXPECT_EQ(renderer.tooltip(), first);

    // The button lifts the pause and sends the person away at once, but the tooltip itself is
    // dropped by the next update.
    renderer.on_button();
    EXPECT_FALSE(level.game.is_paused());
    EXPECT_EQ(person->state(), State::leaving);
    EXPECT_TRUE(person->task_given());
    renderer.update(0.0f);
    EXPECT_EQ(renderer.tooltip(), nullptr);
    EXPECT_FALSE(level.game.is_paused());
}

TEST_F(PersonRendererTest, AWaitingPersonIsDrawnOverTheDarkenedField)
{
    // This person needs a real picture file, unlike the one of the fixture, because its pixels are
    // looked at.
    const std::string picture = (skins.dir().path() / "forester.png").string();
    const std::vector<std::uint32_t> red(200 * 300, 0xFFFF0000u);
    ASSERT_TRUE(Tulo::SavePng(picture, red.data(), 200, 300));
    fake_skin.add_image(picture, 200, 300);
    logic::PersonParams params = person->params();
    params.image_path = picture;
    auto forester = std::make_shared<logic::Person>(params);
    // The game is not paused yet, since no renderer has been updated, so it can still bring a
    // second person to the shown state.
    level.game.add_obj(forester);
    for (int i = 0; i < 1000 && forester->state() != State::shown; ++i)
        level.game.update(0.1f);
    ASSERT_EQ(forester->state(), State::shown);

    PersonRenderer renderer(&desktop, forester);
    ASSERT_NE(renderer.image(), nullptr);
    // A field of plain grey 200 makes the darkening easy to compute.
    auto screen = kovra::testing::solid_image(1024, 768, 0xFFC8C8C8u);
    Tulo::Graphics g(screen.get());
    renderer.draw(&g);
    const auto at = [&](int x, int y) { return screen->GetBits()[static_cast<std::size_t>(y * 1024 + x)]; };
    const math::Point2f p = forester->position();
    // Keeps the probe 10 pixels inside the picture's corner within the screen as well: 999 + 10 <
    // 1024 and 749 + 10 < 768.
    ASSERT_TRUE(p.x() >= 0 && p.x() < 1000 && p.y() >= 0 && p.y() < 750) << p.x() << "," << p.y();
    const std::uint32_t person_pixel = at(static_cast<int>(p.x()) + 10, static_cast<int>(p.y()) + 10);
    EXPECT_GE((person_pixel >> 16) & 0xFFu, 250u);  // the picture, undarkened
    EXPECT_EQ(person_pixel & 0xFFFFu, 0u);
    // The rest of the field under black of alpha 150: 200 * 105 / 255 = 82.
    EXPECT_NEAR(static_cast<int>(at(600, 100) & 0xFFu), 200 * 105 / 255, 2);
}

TEST_F(PersonRendererTest, APauseNobodyLiftedIsLiftedWhenTheRendererGoes)
{
    {
        // The inner block ends the renderer's life while its tooltip is still open and the button
        // was not pressed. Its destructor has to lift the pause, or the game would stay stopped.
        PersonRenderer renderer(&desktop, person);
        renderer.update(0.0f);
        EXPECT_TRUE(level.game.is_paused());
    }
    EXPECT_FALSE(level.game.is_paused());
}

TEST_F(PersonRendererTest, AnExpiredPersonIsFinished)
{
    // A renderer whose person is already gone must count as finished from the start, and its
    // update must not open a tooltip.
    PersonRenderer renderer(&desktop, std::weak_ptr<logic::Person>());
    EXPECT_TRUE(renderer.is_finished());
    renderer.update(0.0f);
    EXPECT_EQ(renderer.tooltip(), nullptr);
}

TEST_F(PersonRendererTest, TheTooltipIsClampedOrTurnedOverOrNarrowed)
{
    corvel::testing::FixedAdvanceFont font(10, 20, 0, 15);
    const auto make = [&font](const std::u16string& text) {
        auto tip = std::make_shared<lib::Tooltip_Text_Button>("menu/game/persons/tooltip");
        tip->text().set_font(&font);
        // Fixed sizes for the button and the font make the tooltip's dimensions predictable. Its
        // width is ten letters of 10 plus two borders of 10, which is 120.
        tip->button().set_dimensions({40, 20});
        tip->set_width(400);
        tip->set_text(text);
        return tip;
    };
    // 120 x 70: one line of ten, the button under it.
    const struct {
        // The tooltip's right edge lies 20 past x and its bottom at y: 500 + 20 - 120 = 400 and
        // 400 - 70 = 330. On the right and at the bottom it is pushed back: 1024 - 120 = 904 and
        // 768 - 70 = 698. On the left and at the top it turns to the other side of the point: 50 -
        // 20 = 30 across, and y itself, 30, as its top.
        const char* name;
        int x, y;
        math::Point2i expected;
    } cases[] = {
        {"free", 500, 400, {400, 330}},
        {"past the right edge", 1020, 400, {904, 330}},
        {"past the bottom", 500, 800, {400, 698}},
        {"left of the screen", 50, 400, {30, 330}},
        {"above the screen", 500, 30, {400, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tip = make(u"0123456789");
        ASSERT_EQ(tip->dimensions(), math::Dimensions2i(120, 70));
        place_person_tooltip(*tip, c.x, c.y, 20, 1024, 768);
        EXPECT_EQ(tip->position(), c.expected);
    }
    std::u16string words;
    for (int i = 0; i < 30; ++i)
        words += u"abcd ";
    auto tall = make(words);
    // The text is 150 characters of 10, so about 1500 pixels, and fits on one line of 2000. That
    // gives the height of 70 which the low screen below can't hold twice.
    tall->set_width(2000);
    ASSERT_EQ(tall->dimensions().height(), 70);
    place_person_tooltip(*tall, 500, 400, 20, 1024, 100);  // 2 x 70 > 100: two thirds of 1024
    EXPECT_LE(tall->text().dimensions().width(), 2 * 1024 / 3);
    // More than the 400 set by make, so the width was taken from the screen.
    EXPECT_GT(tall->text().dimensions().width(), 400);
    EXPECT_GT(tall->dimensions().height(), 70);
}

// Gives the tooltip round numbers for its phases: alpha moves by 510 a second between 0 and 255,
// so each fade takes half a second, with a life time of two seconds between them.
class TooltipRendererTest : public ::testing::Test {
protected:
    TooltipRendererTest()
    {
        common.values["menu/tip/AppearanceByAlphaParams/@alpha_dst"] = "255";
        common.values["menu/tip/AppearanceByAlphaParams/@alpha_speed"] = "510";
        common.values["menu/tip/DisappearanceByAlphaParams/@alpha_dst"] = "0";
        common.values["menu/tip/DisappearanceByAlphaParams/@alpha_speed"] = "510";
        main.values["menu/tip/@life_time"] = "2";
        main.values["texts/hello"] = "Hello";
        skins.make_skin("<menu/>");
        skins.make_common_skin(R"(<menu><tip><border left="4" top="4" right="4" bottom="4"/></tip></menu>)");
        started.start();
    }
    std::shared_ptr<TooltipRenderer> show(const std::string& key = "texts/hello")
    {
        // The request is kept in the fixture because a test later closes the tooltip through the
        // handle that is found in it.
        request = std::make_shared<logic::GameActionCreateTooltip>("menu/tip", key, 500, 300, gone);
        return std::make_shared<TooltipRenderer>(&desktop, *request);
    }
    void press(math::Point2<int> at)
    {
        // The mouse is set before the click is sent: the action is built with default data, so the
        // point reaches the tooltip through the desktop.
        desktop.mouse = at;
        auto action = logic::GameAction::with<logic::GameActionId::on_click>(
            std::make_shared<logic::GameActionData_OnClick>());
        started.bus.send(action);
    }
    // Updates until finished (as the desktop asks once a frame); the seconds it took.
    float run(TooltipRenderer& tooltip)
    {
        float t = 0.0f;
        // The limit of 60 seconds turns a tooltip that never finishes into a failed comparison and
        // not an endless loop.
        while (!tooltip.is_finished() && t < 60.0f) {
            tooltip.update(0.01f);
            t += 0.01f;
        }
        return t;
    }

    core::testing::FakeSkinAttributes main, common;
    // Holds pointers to the two attribute sets above, so they are declared first and outlive it.
    core::testing::SkinAttributesScope scope{&main, &common};
    corvel::testing::SkinFixture skins;
    logic::testing::LevelGame started;
    testing::GameDesktop desktop{started.game};
    int gone_calls = 0;
    std::shared_ptr<std::function<void()>> gone = std::make_shared<std::function<void()>>([this] { ++gone_calls; });
    std::shared_ptr<logic::GameActionCreateTooltip> request;
};

TEST_F(TooltipRendererTest, FadesInStaysFadesOutAndSaysGoneOnce)
{
    auto tooltip = show();
    ASSERT_NE(tooltip->picture(), nullptr);
    // The two side borders take 8 pixels, so anything wider has text in it.
    EXPECT_GT(tooltip->picture()->GetWidth(), 8);
    EXPECT_EQ(tooltip->position().x() + tooltip->picture()->GetWidth(), 520);  // right edge 20 past the point
    EXPECT_EQ(tooltip->position().y() + tooltip->picture()->GetHeight(), 300);
    EXPECT_EQ(TooltipRenderer::living_count(), 1);
    // The tolerance is five steps of run, enough for the rounding at the ends of the three phases.
    EXPECT_NEAR(run(*tooltip), 0.5f + 2.0f + 0.5f, 0.05f);
    EXPECT_TRUE(tooltip->is_finished());
    EXPECT_EQ(gone_calls, 1);
    tooltip.reset();
    EXPECT_EQ(TooltipRenderer::living_count(), 0);
}

TEST_F(TooltipRendererTest, APressInsideOrTheRequesterEndsTheLifeTimeAndAPressOutsideDoesNot)
{
    auto tooltip = show();
    const math::Point2<int> inside{tooltip->position().x() + 2, tooltip->position().y() + 2};
    // One pixel left of the tooltip, in a row that does cross it.
    press({tooltip->position().x() - 1, inside.y()});
    EXPECT_EQ(tooltip->life_time(), 2.0f);
    press(inside);  // during the fade-in
    EXPECT_EQ(tooltip->life_time(), 0.0f);
    // The press cuts the life time to zero but not the fades, so 0.5 + 0.5 seconds remain.
    EXPECT_NEAR(run(*tooltip), 1.0f, 0.05f);

    auto closed = show();
    // show has replaced the request, so this handle belongs to the second tooltip. Calling it has
    // the same effect as a press inside.
    ASSERT_TRUE(request->tooltip_intertface.lock());
    (*request->tooltip_intertface.lock())();
    EXPECT_EQ(closed->life_time(), 0.0f);
    EXPECT_NEAR(run(*closed), 1.0f, 0.05f);
    // One call for each of the two tooltips.
    EXPECT_EQ(gone_calls, 2);
}

}  // namespace
}  // namespace kovra::game::gui
