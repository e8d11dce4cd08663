/*
 * Renders small screens without a display and checks the resulting pixels, first for the grey
 * conversion alone, then for a screen captured into an image, then for the picture that stands in
 * for a covered screen. The tests share a red screen with a green square, whose colours tell which
 * part was drawn. Each drawer test builds a fixture with its skins, pushes a screen, runs one
 * control update so that the drawer comes into being, and only then covers the screen or draws it.
 */
#include "corvel/screens/screen_capture.h"

#include "corvel/screens/inactive_screen_drawer.h"
#include "corvel/screens/screen_control.h"
#include "corvel/screens/tests/screen_test_fixture.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::corvel {
namespace {

using testing::Journal;
using testing::ScreenFixture;

// Each colour channel becomes the sum of the three divided by 3, rounded down. For 0x800A141E that
// is (10 + 20 + 30) / 3 = 20, or 0x14, while the alpha byte 0x80 is left alone.
TEST(ConvertToGrey, AveragesTheChannelsAndKeepsAlpha)
{
    const struct {
        std::uint32_t pixel, expect;
    } cases[] = {
        {0x001E3C5B, 0x003C3C3C},  // (30, 60, 91) transparent stays transparent
        {0xFF1E3C5B, 0xFF3C3C3C},
        {0x800A141E, 0x80141414},
        {0xFFFFFFFF, 0xFFFFFFFF},
        {0xFF000002, 0xFF000000},  // the average is truncated
        {0xFFFF0000, 0xFF555555},
    };
    Tulo::MemoryImage image;
    image.SetSize(static_cast<int>(std::size(cases)), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        image.GetBits()[i] = cases[i].pixel;
    image.MarkBitsChanged();
    convert_to_grey(image);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(image.GetBits()[i], cases[i].expect) << std::hex << cases[i].pixel;
}

// A screen that paints itself red and holds one green child square.
class RedScreen : public BasicScreen {
public:
    // The base is constructed before m_square, so control() can already serve as the square's
    // parent. At (2, 2) with a size of 4 by 4 the square covers columns and rows 2 to 5, which
    // leaves pixel (0, 0) red and makes (3, 3) green.
    RedScreen(ScreenSystem* system, const std::string& path) : BasicScreen(system, path)
    {
        m_square.set_position({2, 2});
        m_square.set_dimensions({4, 4});
    }
    void on_screen_control_draw(Tulo::Graphics* g) override
    {
        g->SetColor(Tulo::Color(255, 0, 0));
        g->FillRect(0, 0, dimensions().width(), dimensions().height());
    }

private:
    class Square : public Control {
    public:
        using Control::Control;
        void draw(Tulo::Graphics* g) override
        {
            g->SetColor(Tulo::Color(0, 255, 0));
            g->FillRect(0, 0, 4, 4);
        }
    };
    Square m_square{&control(), ""};
};

// Pixels are stored row by row, so in a picture 12 wide, (3, 3) is element 39. Nothing checks the
// range: x and y must lie inside the image.
std::uint32_t pixel(Tulo::MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetWidth() + x];
}

TEST(CreateScreenImage, DrawsTheScreenEvenWhenHiddenAndHidesItAgain)
{
    ScreenFixture f(R"(<menu><s dimensions="12;10"/></menu>)");
    RedScreen screen(&f.system, "menu/s");
    // If this position leaked into the drawing, a 12 by 10 picture would miss the screen
    // altogether and the red and green checks below would fail.
    screen.control().set_position({300, 200});  // the picture is the screen's own, wherever it stands
    screen.hide_control();
    auto image = create_screen_image(screen);
    ASSERT_EQ(image->GetWidth(), 12);
    ASSERT_EQ(image->GetHeight(), 10);
    EXPECT_EQ(pixel(*image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(*image, 3, 3), 0xFF00FF00u);
    EXPECT_EQ(pixel(*image, 11, 9), 0xFFFF0000u);
    EXPECT_FALSE(screen.control().is_visible());
}

constexpr char kScreens[] = R"(<menu><s dimensions="12;10"/><t dimensions="12;10"/><u dimensions="12;10"/><box dimensions="4;4"/></menu>)";
// Handed to the fixture as the common skin, under the same paths as the screens above. One screen
// sets its fade time, one leaves it out and gets 1 second, and one has its drawer switched off;
// the box has no entry.
constexpr char kDrawers[] = R"(<menu>
  <s><InactiveScreenDrawer><BlackAndWhite enabled="true" alpha_inc_time="0.5"/></InactiveScreenDrawer></s>
  <t><InactiveScreenDrawer><BlackAndWhite enabled="true"/></InactiveScreenDrawer></t>
  <u><InactiveScreenDrawer><BlackAndWhite enabled="false"/></InactiveScreenDrawer></u>
</menu>)";

// Returns null when the screen has no drawer or one of another type, so callers that need it must
// check first.
InactiveScreenDrawer_BlackAndWhite* drawer_of(BasicScreen& screen)
{
    screen.control().update(0.01f);  // the root asks for its drawer on its updates
    return dynamic_cast<InactiveScreenDrawer_BlackAndWhite*>(screen.control().inactive_drawer());
}

TEST(InactiveScreenDrawer, FadesInAGreyPictureWhileCoveredAndDropsItWhenUncovered)
{
    const struct {
        const char* path;
        float seconds_to_full;
    } cases[] = {{"menu/s", 0.5f}, {"menu/t", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The fixture is declared before the screens so that the screen system they point to
        // outlives them.
        ScreenFixture f(kScreens, kDrawers);
        RedScreen screen(&f.system, c.path);
        RedScreen box(&f.system, "menu/box");
        f.push(screen);
        InactiveScreenDrawer_BlackAndWhite* drawer = drawer_of(screen);
        ASSERT_NE(drawer, nullptr);
        EXPECT_FLOAT_EQ(drawer->alpha_increase_time(), c.seconds_to_full);
        EXPECT_EQ(drawer->dimensions(), math::Dimensions2i(12, 10));
        drawer->update(0.1f);
        EXPECT_EQ(drawer->picture(), nullptr);  // the top screen needs no picture

        // The second round shows that uncovering resets the fade: alpha must again be 127.5 at
        // half time, not carry on from 255.
        for (int covering = 0; covering < 2; ++covering) {
            f.push(box, true);
            drawer->update(c.seconds_to_full / 2);
            ASSERT_NE(drawer->picture(), nullptr);
            EXPECT_NEAR(drawer->alpha(), 127.5f, 0.01f);
            drawer->update(c.seconds_to_full / 2);
            // An update past the full time must leave alpha at 255 and not let it grow further.
            drawer->update(1.0f);
            EXPECT_FLOAT_EQ(drawer->alpha(), 255.0f);
            // The picture is the whole screen in grey, its own background included.
            auto& picture = const_cast<Tulo::MemoryImage&>(*drawer->picture());
            // Pure red and pure green both average to 255 / 3 = 85, or 0x55, so background and
            // square end up the same grey.
            EXPECT_EQ(pixel(picture, 0, 0), 0xFF555555u);
            EXPECT_EQ(pixel(picture, 3, 3), 0xFF555555u);
            f.pop();
            drawer->update(0.01f);
            EXPECT_EQ(drawer->picture(), nullptr);
        }
    }
}

TEST(InactiveScreenDrawer, LetsThePointerThroughToTheWidgetsUnderIt)
{
    ScreenFixture f(kScreens, kDrawers);
    RedScreen screen(&f.system, "menu/s");
    Tulo::Widget field;
    field.SetBounds(0, 0, 12, 10);
    screen.control().widget()->InsertChild(&field);
    f.push(screen);
    ASSERT_NE(drawer_of(screen), nullptr);  // on top of the field
    EXPECT_EQ(f.root.PickWidget(5, 5, nullptr, nullptr), &field);
    // The field is destroyed before the screen, as it was declared later, so it has to leave the
    // tree here or the screen's widget would keep a dangling child.
    screen.control().widget()->DetachChild(&field);
}

TEST(InactiveScreenDrawer, CoveredRootDrawsNothingOfItsOwnWhileTheDrawerStandsIn)
{
    const struct {
        const char* path;
        bool disable;
        std::uint32_t corner;
    } cases[] = {
        {"menu/s", false, 0u},
        {"menu/s", true, 0xFFFF0000u},  // inactive drawing switched off: drawn in colour
        {"menu/u", false, 0xFFFF0000u},  // the skin enables no drawer
    };
    for (const auto& c : cases) {
        ScreenFixture f(kScreens, kDrawers);
        RedScreen screen(&f.system, c.path);
        RedScreen box(&f.system, "menu/box");
        f.push(screen);
        (void)drawer_of(screen);
        // Switched off after the drawer was made, so this case shows that an existing drawer alone
        // does not suppress the screen's own drawing.
        if (c.disable)
            screen.control().disable_inactive_drawing();
        f.push(box, true);
        Tulo::MemoryImage canvas;
        canvas.SetSize(12, 10);
        // Starting from transparent makes 0 mean that the root painted nothing. The corner lies
        // outside the green square, so it shows only the root's own drawing.
        canvas.ClearToTransparent();
        Tulo::Graphics g(&canvas);
        screen.control().draw(&g);
        EXPECT_EQ(pixel(canvas, 0, 0), c.corner) << c.path << c.disable;
    }
}

}  // namespace
}  // namespace kovra::corvel
