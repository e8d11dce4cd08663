// The paint pass skips the widgets under one that paints the whole screen opaquely: the screen
// shows what painting them too would show, and their repaint marks go as if they had painted.

#include "framework/image/graphics.h"
#include "framework/surface/tests/surface_fixture.h"
#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

namespace {

// Fills its bounds with its colour, counting its paints.
struct FillingWidget : Tulo::Widget {
    explicit FillingWidget(Tulo::Color c) : colour(c) {}
    Tulo::Color colour;
    bool opaque = false;
    int paints = 0;
    void Paint(Tulo::Graphics* g) override
    {
        ++paints;
        g->SetColor(colour);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    bool PaintsOpaquely() override { return opaque; }
};

TEST(WidgetManagerPaint, WidgetsUnderAnOpaqueScreenCoverAreNotPainted)
{
    constexpr int w = 32, h = 24;
    struct Case {
        const char* what;
        bool opaque;
        Tulo::Rect cover;
        bool under_painted;
    };
    const Case cases[] = {
        {"opaque over the whole screen", true, {0, 0, w, h}, false},
        {"opaque and larger than the screen", true, {-4, -4, w + 8, h + 8}, false},
        {"see-through over the whole screen", false, {0, 0, w, h}, true},
        {"opaque, one column short", true, {0, 0, w - 1, h}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tulo::testing::SurfaceDisplay surface(platform::PixelFormat::xrgb8888());
        const auto canvas = surface.Canvas(w, h, 0xFF000000);
        Tulo::WidgetManager widgets(&surface.app.AsWidgetHost());
        widgets.SetScreenImage(canvas.get());
        FillingWidget under(Tulo::Color(200, 40, 40)), under_child(Tulo::Color(40, 200, 40));
        FillingWidget cover(Tulo::Color(40, 40, 200, c.opaque ? 255 : 128)), over(Tulo::Color(250, 250, 250));
        cover.opaque = c.opaque;
        under.InsertChild(&under_child);
        for (FillingWidget* widget : {&under, &cover, &over})
            widgets.InsertChild(widget);
        under.SetBounds(0, 0, w, h);
        under_child.SetBounds(2, 2, 4, 4);
        cover.SetBounds(c.cover);
        over.SetBounds(20, 10, 4, 4);
        widgets.InvalidateTree();

        EXPECT_TRUE(widgets.PaintDirty());
        EXPECT_EQ(under.paints, c.under_painted ? 1 : 0);
        EXPECT_EQ(under_child.paints, c.under_painted ? 1 : 0);
        EXPECT_EQ(cover.paints, 1);
        EXPECT_EQ(over.paints, 1);  // what lies above the cover is painted
        EXPECT_FALSE(under.NeedsRepaint());
        EXPECT_FALSE(under_child.NeedsRepaint());
        const std::vector<std::uint32_t> pixels = Tulo::testing::SurfaceDisplay::SurfacePixels(*canvas);
        if (!c.under_painted) {
            EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x2828C8u);
            EXPECT_EQ(pixels[3 * w + 3] & 0xFFFFFF, 0x2828C8u);  // not the child's green
            EXPECT_EQ(pixels[11 * w + 21] & 0xFFFFFF, 0xFAFAFAu);
        } else if (c.opaque) {
            EXPECT_EQ(pixels[w - 1] & 0xFFFFFF, 0xC82828u);  // the column the cover leaves
        }

        // The skipped child's mark went too: marking it again reaches the manager.
        widgets.ClearRepaintMark();
        under_child.Invalidate();
        EXPECT_TRUE(widgets.NeedsRepaint());
        for (FillingWidget* widget : {&over, &cover, &under})
            widgets.DetachChild(widget);
        under.DetachChild(&under_child);
    }
}

}  // namespace
