/*
 * Checks the tooltip's frame, placement, content, text, clicks and popup life. Borders and
 * paddings come from small skins built in the fixture. Frame tests cut up an image whose pixels
 * encode their own coordinates, so a piece's first pixel, or a pixel drawn on a canvas, tells
 * which source pixel it came from and whether it was flipped. The other tests compare positions
 * and sizes worked out from the 8-pixel borders of "menu/tip".
 */
#include "corvel/controls/tooltip.h"

#include "corvel/controls/static_controls.h"
#include "corvel/events/events.h"
#include "corvel/events/input.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovra::corvel {
namespace {

using testing::FixedAdvanceFont;
using testing::SkinFixture;

// Each pixel tells where it came from: 8 x in the green byte, 8 y in the blue byte (spaced, so
// that a blend's rounding does not blur where a drawn pixel came from).
std::uint32_t code(int x, int y)
{
    // Coordinates must stay below 32: 31 * 8 = 248 still fits a byte, while 32 * 8 = 256 would
    // spill into the next one.
    return 0xFF000000u | static_cast<std::uint32_t>(x * 8) << 8 | static_cast<std::uint32_t>(y * 8);
}

std::pair<int, int> where(std::uint32_t pixel)
{
    // Adding 4 before dividing by 8 rounds to the nearest step, so a byte that is up to 4 too low
    // or 3 too high still gives the right coordinate: 197 + 4 = 201, and 201 / 8 = 25, the same as
    // for the exact 200.
    return {static_cast<int>((pixel >> 8 & 0xFF) + 4) / 8, static_cast<int>((pixel & 0xFF) + 4) / 8};
}

std::unique_ptr<Tulo::MemoryImage> coded_image(int w, int h)
{
    auto image = std::make_unique<Tulo::MemoryImage>();
    image->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->GetBits()[y * w + x] = code(x, y);
    // The loop writes straight into the pixel array, so the image has to be told that its bits
    // changed.
    image->MarkBitsChanged();
    return image;
}

// A width of 0 means that the tooltip should have no such piece; height and first are then not
// looked at.
struct Piece {
    TooltipFrame::Piece which;
    int width, height;
    std::uint32_t first;  // its top-left pixel
};

// Pieces left out of the list are not checked, so a test can name just the ones it cares about.
void expect_pieces(const Tooltip& tip, const std::vector<Piece>& pieces)
{
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.which);
        Tulo::MemoryImage* image = tip.piece(p.which);
        if (p.width == 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        // A failed ASSERT leaves this helper but not the calling test: the remaining pieces are
        // skipped and the test goes on.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), p.width);
        EXPECT_EQ(image->GetHeight(), p.height);
        EXPECT_EQ(image->GetBits()[0], p.first);
    }
}

// Each test gets a fresh fixture. The skin supplies the texts and the common skin the borders and
// paddings, both looked up under the same path, such as "menu/tip". The screen size is static
// state, so it is set here for the default wrap width not to depend on earlier tests.
struct Tooltips : ::testing::Test {
    SkinFixture skins;
    Tooltips()
    {
        Skin::set_screen_dimensions(1024, 768);
        skins.make_skin("<menu/>", R"(<menu><tip><text>From the skin</text></tip><greeting>Keyed text</greeting></menu>)");
        skins.make_common_skin(R"(<menu>
  <tip><border left="8" top="8" right="8" bottom="8"/></tip>
  <odd><border left="4" top="6" right="8" bottom="10"/><padding top="1"/></odd>
  <wide><border left="20" top="20" right="20" bottom="20"/></wide>
</menu>)");
    }
};

// With borders of 8 on a 32 x 32 image the middle is 32 - 16 = 16 pixels, and the right and bottom
// pieces start at 32 - 8 = 24.
TEST_F(Tooltips, FrameIsCutIntoNinePiecesByItsBorders)
{
    Tooltip tip("menu/tip");
    auto image = coded_image(32, 32);
    tip.set_frame_image(image.get());
    expect_pieces(tip, {
        {TooltipFrame::top_left, 8, 8, code(0, 0)},
        {TooltipFrame::top_edge, 16, 8, code(8, 0)},
        {TooltipFrame::top_right, 8, 8, code(24, 0)},
        {TooltipFrame::left_edge, 8, 16, code(0, 8)},
        {TooltipFrame::centre, 16, 16, code(8, 8)},
        {TooltipFrame::right_edge, 8, 16, code(24, 8)},
        {TooltipFrame::bottom_left, 8, 8, code(0, 24)},
        {TooltipFrame::bottom_edge, 16, 8, code(8, 24)},
        {TooltipFrame::bottom_right, 8, 8, code(24, 24)},
    });

    // Drawn at 100 x 40: corners as they are, the centre stretched over 84 x 24.
    tip.set_dimensions({100, 40});
    Tulo::MemoryImage canvas;
    canvas.SetSize(100, 40);
    canvas.ClearToTransparent();
    Tulo::Graphics g(&canvas);
    g.SetQuickStretch(true);  // pixels copied, not filtered: each lands exactly
    tip.draw(&g);
    // The 100 is the canvas width, so it must change together with SetSize above.
    const auto at = [&](int x, int y) { return where(canvas.GetBits()[y * 100 + x]); };
    EXPECT_EQ(at(0, 0), std::pair(0, 0));
    EXPECT_EQ(at(99, 39), std::pair(31, 31));
    EXPECT_EQ(at(92, 0), std::pair(24, 0));
    const auto in_centre = [](std::pair<int, int> p) { return p.first >= 8 && p.first < 24 && p.second >= 8 && p.second < 24; };
    // Two opposite corners of the centre area, which covers x 8 to 91 and y 8 to 31, and a point
    // within it. The two checks after the loop take pixels just outside, on the right and top
    // edges.
    for (const auto& [x, y] : {std::pair{8, 8}, {91, 31}, {50, 20}})
        EXPECT_TRUE(in_centre(at(x, y))) << x << "," << y;
    EXPECT_FALSE(in_centre(at(92, 20)));
    EXPECT_FALSE(in_centre(at(50, 7)));
}

// Each side falls back on its own: "menu/odd" gives just a top padding of 1, and the other three
// sides take 4, 8 and 10 from the borders. A path with no entries gives zeros, and without a frame
// image there are no pieces.
TEST_F(Tooltips, PaddingsNotGivenEqualTheBorders)
{
    const Tooltip tip("menu/odd");
    EXPECT_EQ((std::vector<int>{tip.border_left(), tip.border_top(), tip.border_right(), tip.border_bottom()}),
              (std::vector<int>{4, 6, 8, 10}));
    EXPECT_EQ((std::vector<int>{tip.padding_left(), tip.padding_top(), tip.padding_right(), tip.padding_bottom()}),
              (std::vector<int>{4, 1, 8, 10}));
    const Tooltip bare("menu/nothing");
    EXPECT_EQ(bare.padding_left() + bare.border_bottom(), 0);
    EXPECT_EQ(bare.piece(TooltipFrame::centre), nullptr);
}

// Four different borders make a swapped side show up in the sizes, and the first pixel shows the
// flip. Mirrored horizontally, the top-left piece is the old top-right one, 8 x 6, and starts with
// the source's last column, 31. The bottom-right piece is the old bottom-left one, 4 wide, and
// starts with column 3. Paddings change sides along with the borders.
TEST_F(Tooltips, MirroringSwapsSidesAndFlipsPiecesAndTwiceRestores)
{
    Tooltip tip("menu/odd");
    auto image = coded_image(32, 32);
    tip.set_frame_image(image.get());
    const std::vector<Piece> plain = {{TooltipFrame::top_left, 4, 6, code(0, 0)}, {TooltipFrame::bottom_right, 8, 10, code(24, 22)}};
    expect_pieces(tip, plain);

    tip.mirror_horizontally();
    EXPECT_TRUE(tip.is_mirrored_horizontally());
    EXPECT_EQ(tip.border_left(), 8);
    EXPECT_EQ(tip.padding_right(), 4);
    expect_pieces(tip, {{TooltipFrame::top_left, 8, 6, code(31, 0)}, {TooltipFrame::bottom_right, 4, 10, code(3, 22)}});
    tip.mirror_horizontally();
    EXPECT_FALSE(tip.is_mirrored_horizontally());
    expect_pieces(tip, plain);

    tip.mirror_horizontally();
    tip.mirror_vertically();
    EXPECT_EQ(tip.border_top(), 10);
    EXPECT_EQ(tip.padding_bottom(), 1);
    expect_pieces(tip, {{TooltipFrame::top_left, 8, 10, code(31, 31)}, {TooltipFrame::bottom_right, 4, 6, code(3, 5)}});
    EXPECT_EQ(image->GetBits()[0], code(0, 0));  // the source itself is never flipped
}

// Two borders of 20 exceed the 32 pixels, so nothing is left between them and the edges and centre
// are null. The corners keep their full size and overlap in the source: the right one starts at 32
// - 20 = 12. Drawing has to cope with the null pieces.
TEST_F(Tooltips, BordersLargerThanTheImageLeaveEmptyPieces)
{
    Tooltip tip("menu/wide");
    auto image = coded_image(32, 32);
    tip.set_frame_image(image.get());
    expect_pieces(tip, {
        {TooltipFrame::top_left, 20, 20, code(0, 0)},
        {TooltipFrame::top_right, 20, 20, code(12, 0)},
        {TooltipFrame::top_edge, 0, 0, 0},
        {TooltipFrame::centre, 0, 0, 0},
        {TooltipFrame::left_edge, 0, 0, 0},
    });
    tip.set_dimensions({50, 50});
    Tulo::MemoryImage canvas;
    canvas.SetSize(50, 50);
    Tulo::Graphics g(&canvas);
    tip.draw(&g);
    EXPECT_EQ(where(canvas.GetBits()[0]), std::pair(0, 0));
}

// Unmirrored, the tooltip lies above the anchor and mostly to its left, with the anchor 10 in from
// its right side: x = 500 - 100 + 10 = 410, y = 300 - 40 = 260. Mirrored horizontally it starts 10
// left of the anchor, at 490; mirrored vertically it hangs below, at y = 300. Mirroring comes
// before place_at, which goes by the current state.
TEST_F(Tooltips, PlaceAtPutsThePointingCornerOnTheAnchor)
{
    const struct {
        bool horizontally, vertically;
        math::Point2i expect;
    } cases[] = {
        {false, false, {410, 260}},
        {true, false, {490, 260}},
        {false, true, {410, 300}},
        {true, true, {490, 300}},
    };
    for (const auto& c : cases) {
        auto tip = std::make_shared<Tooltip>("menu/tip");
        tip->set_dimensions({100, 40});
        if (c.horizontally)
            tip->mirror_horizontally();
        if (c.vertically)
            tip->mirror_vertically();
        Tooltip::place_at(tip, {500, 300}, 10);
        EXPECT_EQ(tip->position(), c.expect) << c.horizontally << c.vertically;
    }
}

// The borders of 8 serve as paddings too, so the size is 200 + 16 by 30 + 16.
TEST_F(Tooltips, ContentSitsInThePaddingAndSizesTheTooltip)
{
    auto content = std::make_shared<Control>();
    content->set_dimensions({200, 30});
    Tooltip tip("menu/tip", content);
    EXPECT_EQ(tip.content(), content.get());
    EXPECT_EQ(content->parent(), &tip);
    EXPECT_EQ(content->position(), math::Point2i(8, 8));
    EXPECT_EQ(tip.dimensions(), math::Dimensions2i(216, 46));
    EXPECT_EQ(tip.preferred_dimensions(), math::Dimensions2i(216, 46));
}

// An empty text falls back on the tooltip's own skin text, a text that names a skin element is
// replaced by that element's text, and other text is shown as it stands.
TEST_F(Tooltips, TextComesFromTheSkinFromAKeyOrAsGiven)
{
    const struct {
        std::u16string given, shown;
    } cases[] = {
        {u"", u"From the skin"},
        {u"menu/greeting", u"Keyed text"},
        {u"Just this", u"Just this"},
    };
    for (const auto& c : cases) {
        TextTooltip tip("menu/tip", c.given);
        EXPECT_EQ(tip.text().text(), c.shown);
        EXPECT_NE(tip.font(), nullptr);  // no font resource: the system font stands in
    }
}

// The text is 20 characters, 200 wide, so the box shrinks to the text and does not keep the 400 it
// may use. Margins are left, top, right, bottom and add to the paddings: 16 + 1 + 3 = 20 across
// and 16 + 2 + 4 = 22 down.
TEST_F(Tooltips, TextTooltipFitsAroundItsWrappedText)
{
    FixedAdvanceFont font;
    TextTooltip tip("menu/tip", u"twenty characters...");
    tip.text().set_font(&font);
    tip.set_wrap_width(400);
    const math::Dimensions2i text = tip.text().dimensions();
    EXPECT_EQ(text.width(), 200);
    EXPECT_EQ(tip.dimensions(), math::Dimensions2i(text.width() + 16, text.height() + 16));
    EXPECT_EQ(tip.text().position(), math::Point2i(8, 8));
    tip.set_margins(1, 2, 3, 4);
    EXPECT_EQ(tip.dimensions(), math::Dimensions2i(text.width() + 20, text.height() + 22));
    EXPECT_EQ(tip.text().position(), math::Point2i(9, 10));

    // Without a wrap width the text wraps at a third of the screen's width.
    tip.set_text(std::u16string(30, u'w') + u" " + std::u16string(30, u'w'));
    // Zero selects the default, 1024 / 3 = 341. Each word is 300 wide, so the two cannot share a
    // line.
    tip.set_wrap_width(0);
    EXPECT_EQ(tip.text().dimensions().width(), 300);
    EXPECT_EQ(tip.text().text_spot().line_count(), 2);
}

// accepts() goes by the kind of event, so it is true even for a press outside. handle() then
// decides, and captures the press exactly when the callback runs.
TEST_F(Tooltips, APressInsideRunsTheClickCallback)
{
    Tulo::WidgetManager manager(nullptr);
    Input input;
    const struct {
        bool callback;
        math::Point2i at;
        bool taken;
        bool captured;
    } cases[] = {
        {true, {60, 40}, false, true},
        {true, {5, 40}, false, false},   // outside
        {true, {60, 40}, true, false},   // another control took it
        {false, {60, 40}, false, false},
    };
    for (const auto& c : cases) {
        TextTooltip tip("menu/tip", u"click");
        manager.InsertChild(tip.widget());
        tip.set_position({50, 30});
        int clicks = 0;
        if (c.callback)
            tip.set_on_click([&] { ++clicks; });
        input.set_position(c.at);
        SelectPressEvent press(&input);
        // A press that already has an owner is left alone, even though the owner here is this same
        // tooltip.
        if (c.taken)
            press.set_owner(&tip);
        EXPECT_TRUE(tip.accepts(press));
        EXPECT_FALSE(tip.accepts(SelectReleaseEvent(&input)));
        EXPECT_EQ(static_cast<bool>(tip.handle(press)), c.captured);
        EXPECT_EQ(clicks, c.captured ? 1 : 0);
        manager.DetachChild(tip.widget());
    }
}

// The manager outlives the tooltip, which is destroyed while it is the popup. The manager must
// then hold no pointer to its widget, neither as popup nor as child.
TEST_F(Tooltips, ShownAsThePopupAndHiddenOnDestruction)
{
    Tulo::WidgetManager manager(nullptr);
    {
        Tooltip tip("menu/tip");
        manager.ShowPopup(tip.widget());
        EXPECT_TRUE(tip.is_shown());
        tip.hide();
        EXPECT_FALSE(tip.is_shown());
        manager.ShowPopup(tip.widget());
    }
    EXPECT_EQ(manager.Popup(), nullptr);
    EXPECT_TRUE(manager.Children().empty());
}

}  // namespace
}  // namespace kovra::corvel
