// The paint pass into a surface screen image holds the surface locked once for all widgets.

#include "framework/image/graphics.h"
#include "framework/surface/tests/surface_fixture.h"
#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

namespace {

// Notes how often its screen image was locked while it painted.
struct LockProbe : Tulo::Widget {
    Tulo::DDImage* image = nullptr;
    int lockedWhilePainting = -1;
    void Paint(Tulo::Graphics* g) override
    {
        lockedWhilePainting = image->mLockCount;
        g->SetColor(Tulo::Color(200, 40, 40));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

TEST(WidgetManagerPaint, SurfaceScreenImageIsLockedForTheWholePass)
{
    Tulo::testing::SurfaceDisplay surface(platform::PixelFormat::xrgb8888());
    const auto canvas = surface.Canvas(32, 24, 0xFF000000);
    Tulo::WidgetManager widgets(&surface.app.AsWidgetHost());
    widgets.SetScreenImage(canvas.get());
    LockProbe first, second;
    for (LockProbe* probe : {&first, &second}) {
        probe->image = canvas.get();
        widgets.InsertChild(probe);
    }
    first.SetBounds(0, 0, 8, 8);
    second.SetBounds(10, 0, 8, 8);
    widgets.InvalidateTree();

    EXPECT_TRUE(widgets.PaintDirty());
    EXPECT_EQ(first.lockedWhilePainting, 1);
    EXPECT_EQ(second.lockedWhilePainting, 1);
    EXPECT_EQ(canvas->mLockCount, 0);  // unlocked after the pass

    first.lockedWhilePainting = -1;
    EXPECT_FALSE(widgets.PaintDirty());  // nothing marked: nothing painted
    EXPECT_EQ(first.lockedWhilePainting, -1);
    for (LockProbe* probe : {&first, &second})
        widgets.DetachChild(probe);
}

}  // namespace
