/*
 * Checks which image the push and check buttons choose and how they draw it. A cursor event first
 * moves the Input and then reaches the button through handle(), which changes its state;
 * current_image() and the drawn pixels show the result. The fixture gives each of eight states an
 * image in its own shade of red, so a pixel can be traced back to its image. The push button
 * stretches its image over its dimensions, while the check button draws at the image's size and
 * has a second set of images for its checked state.
 */
#include "corvel/controls/image_check_button.h"
#include "corvel/controls/image_push_button.h"
#include "corvel/events/input.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

// Sends one cursor event at a point, as the screen system would.
enum class ButtonEventKind { move, press, release };

// The position is stored first because the events are built from the input alone, without a point
// of their own, and the button has to find the new point there.
void send(BasicButton& button, Input& input, ButtonEventKind kind, math::Point2i at)
{
    input.set_position(at);
    switch (kind) {
    case ButtonEventKind::move: (void)button.handle(PositionEvent(&input, {})); break;
    case ButtonEventKind::press: (void)button.handle(SelectPressEvent(&input)); break;
    case ButtonEventKind::release: (void)button.handle(SelectReleaseEvent(&input)); break;
    }
}

// Both points are chosen for the 10 x 10 button at the origin that the skin describes.
constexpr math::Point2i kInside{5, 5};
constexpr math::Point2i kOutside{50, 50};

// Which of the fixture's images (by its red channel, 1 for the first) an opaque pixel shows; 0
// for a transparent one.
int image_number(std::uint32_t pixel)
{
    if ((pixel >> 24) < 0xF0)
        return 0;
    // Adding 8 rounds to the nearest step of 0x10, so a shade slightly off after drawing still
    // gives the right number: 0x3F gives (63 + 8) / 16 = 4, just as 0x40 does.
    return static_cast<int>((((pixel >> 16) & 0xFF) + 8) / 0x10);
}

struct ImageButtons : ::testing::Test {
    testing::TestResources resources;
    testing::SkinFixture fixture;
    Input input;
    Tulo::MemoryImage target{nullptr};

    // The number of the fixture's image the button shows at (x, y), drawn on a clear canvas.
    int drawn_at(BasicButton& button, int x, int y)
    {
        target.SetSize(30, 30);
        Tulo::Graphics g(&target);
        button.draw(&g);
        // The pixels run row by row, 30 to a row as set above.
        return image_number(target.GetBits()[y * 30 + x]);
    }
    std::map<std::string, Tulo::Image*> images;

    ImageButtons()
    {
        // Red grows by 0x10 per state in the order of the list: normal is 0x10 and number 1,
        // disabled 0x40 and number 4, checked-disabled 0x80 and number 8. Reordering the list
        // changes the numbers the drawing tests expect. The shift binds tighter than the |, so red
        // ends up in bits 16 to 23 below a full alpha.
        std::uint32_t red = 0;
        for (const char* state : {"normal", "active", "selected", "disabled", "checked-normal", "checked-active",
                                  "checked-selected", "checked-disabled"})
            images[state] = resources.add_image(std::string("menu/b/") + state, 10, 10, 0xFF000000 | (red += 0x10) << 16);
        testing::make_skin_with(fixture, resources, R"(<menu><b position="0;0" dimensions="10;10"/></menu>)");
    }
    // The name of the image, "" for none.
    std::string name_of(const Tulo::Image* image) const
    {
        // Images are told apart by address. Null matches no entry as long as the map holds nothing
        // but the images added by the constructor.
        for (const auto& [name, candidate] : images)
            if (candidate == image)
                return name;
        return "";
    }
};

TEST_F(ImageButtons, PushButtonImagesFollowTheNotifications)
{
    ImagePushButton button(nullptr, "menu/b");
    EXPECT_TRUE(button.is_editable());
    // A press is remembered while the cursor is away: leaving shows normal and coming back shows
    // selected again. A release ends it, with active over the button and normal elsewhere.
    const struct {
        ButtonEventKind kind;
        math::Point2i at;
        const char* shown;
    } steps[] = {
        {ButtonEventKind::move, kInside, "active"},       {ButtonEventKind::press, kInside, "selected"}, {ButtonEventKind::move, kOutside, "normal"},
        {ButtonEventKind::move, kInside, "selected"},     {ButtonEventKind::release, kInside, "active"}, {ButtonEventKind::press, kInside, "selected"},
        {ButtonEventKind::move, kOutside, "normal"},      {ButtonEventKind::release, kOutside, "normal"},
    };
    // The steps build on one another, because the button and the input keep their state through
    // the loop; their order matters.
    for (const auto& s : steps) {
        send(button, input, s.kind, s.at);
        EXPECT_EQ(name_of(button.current_image()), s.shown);
    }
}

TEST_F(ImageButtons, PushButtonDrawsStretchedAndDisabled)
{
    ImagePushButton button(nullptr, "menu/b");
    button.set_dimensions({20, 4});
    // x 15 lies beyond the 10 pixels of the image, so finding it there shows the stretching. In
    // the next check y 6 lies below the button's 4 rows.
    EXPECT_EQ(drawn_at(button, 15, 2), 1);  // the normal image over 20 x 4
    EXPECT_EQ(drawn_at(button, 5, 6), 0);
    button.disable();
    // Number 4 is the disabled image. It shows without a further cursor event.
    EXPECT_EQ(drawn_at(button, 5, 2), 4);
}

TEST_F(ImageButtons, PushButtonWithoutPathHasNoImagesUntilSet)
{
    // An empty path gives no images, and drawing then leaves the canvas clear. An image set later
    // shows at once, as the button is in its normal state.
    ImagePushButton button(nullptr, "");
    EXPECT_EQ(button.current_image(), nullptr);
    EXPECT_EQ(drawn_at(button, 0, 0), 0);
    button.set_normal_image(images["active"]);
    EXPECT_EQ(button.current_image(), images["active"]);
}

TEST_F(ImageButtons, CheckButtonTogglesOnAReleaseOverIt)
{
    ImageCheckButton button(nullptr, "menu/b");
    std::vector<bool> checks;
    int activations = 0;
    button.set_on_check([&](bool on) { checks.push_back(on); });
    // The counts advance together: checks holds one entry at the first activation and two at the
    // second. It would hold one fewer if the activation ran before the toggle.
    button.set_on_activate([&] {
        ++activations;
        EXPECT_EQ(checks.size(), static_cast<std::size_t>(activations));  // toggled before the activation
    });
    // The checked flag picks the set of four images, and the cursor and the press pick the image
    // within it. The flag changes at the release, so pressing an unchecked button still shows the
    // plain selected image.
    const struct {
        ButtonEventKind kind;
        math::Point2i at;
        const char* shown;
        bool checked;
    } clicks[] = {
        {ButtonEventKind::move, kInside, "active", false},
        {ButtonEventKind::press, kInside, "selected", false},
        {ButtonEventKind::release, kInside, "checked-active", true},
        {ButtonEventKind::move, kOutside, "checked-normal", true},
        {ButtonEventKind::move, kInside, "checked-active", true},
        {ButtonEventKind::press, kInside, "checked-selected", true},
        {ButtonEventKind::release, kInside, "active", false},
        // pressed, left, released outside: no toggle
        {ButtonEventKind::press, kInside, "selected", false},
        {ButtonEventKind::move, kOutside, "normal", false},
        {ButtonEventKind::move, kInside, "selected", false},
        {ButtonEventKind::move, kOutside, "normal", false},
        {ButtonEventKind::release, kOutside, "normal", false},
    };
    for (const auto& s : clicks) {
        send(button, input, s.kind, s.at);
        EXPECT_EQ(name_of(button.current_image()), s.shown);
        EXPECT_EQ(button.is_checked(), s.checked);
    }
    // Two of the three presses ended over the button. The third was released outside and left
    // neither a check nor an activation.
    EXPECT_EQ(checks, (std::vector<bool>{true, false}));
    EXPECT_EQ(activations, 2);

    button.set_checked(false);  // unchanged: no callback
    // A change made by code reaches the check callback as a click does. The cursor is still
    // outside from the last step, hence checked-normal below.
    button.set_checked(true);
    EXPECT_EQ(checks, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(name_of(button.current_image()), "checked-normal");
}

TEST_F(ImageButtons, CheckButtonDrawsAtItsOwnSizeAndItsCheckedDisabledImage)
{
    ImageCheckButton button(nullptr, "menu/b");
    button.set_dimensions({20, 20});
    // The image covers x 0 to 9 although the button is 20 wide.
    EXPECT_EQ(drawn_at(button, 9, 0), 1);
    EXPECT_EQ(drawn_at(button, 10, 0), 0);  // not stretched
    button.set_checked(true);
    button.disable();
    // Number 8 is checked-disabled: the checked flag counts for a disabled button too.
    EXPECT_EQ(drawn_at(button, 0, 0), 8);
}

TEST(ImageCheckButton, WithoutCheckedImagesShowsNothingWhileChecked)
{
    testing::TestResources resources;
    testing::SkinFixture fixture;
    Tulo::Image* normal = resources.add_image("menu/c/normal", 4, 4);
    testing::make_skin_with(fixture, resources, R"(<menu><c dimensions="4;4"/></menu>)");
    ImageCheckButton button(nullptr, "menu/c");
    EXPECT_EQ(button.current_image(), normal);
    button.set_checked(true);
    // The normal image does not stand in for a missing checked one; the button draws nothing and
    // the pixel stays clear.
    EXPECT_EQ(button.current_image(), nullptr);
    Tulo::MemoryImage target(nullptr);
    target.SetSize(4, 4);
    Tulo::Graphics g(&target);
    button.draw(&g);
    EXPECT_EQ(target.GetBits()[0], 0u);
}

}  // namespace
}  // namespace kovra::corvel
