/*
 * Checks the base control: when its hooks run, how it hit-tests, what it takes from a skin, and
 * what becomes of parents, children and observers when a control is destroyed. A control comes
 * with a framework widget, and the tests drive that side through widget() and a WidgetManager
 * while reading results on the control. A new position passes a hook that may alter it and is
 * reported only if it still differs from the current one. With a skin path, place and size live in
 * a property set whose edits reach the controls already built, unless the entry is multi-instance.
 */
#include "corvel/controls/control.h"
#include "corvel/controls/screen_root.h"
#include "corvel/testing/skin_fixture.h"

#include "framework/image/memory_image.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

using testing::SkinFixture;

// Counts the hook calls and, with keep_x set, acts as a control that refuses sideways moves.
class Recorder : public Control {
public:
    using Control::Control;
    // Runs before the new point is stored: p is the proposal and may be changed in place, while
    // position() still gives the old point.
    void on_set_position(math::Point2i& p) override
    {
        ++set_position_calls;
        if (keep_x)
            p.set_x(position().x());
    }
    void on_position_changed() override { ++moved; }
    void on_set_dimensions(math::Dimensions2i&) override { ++set_dimensions_calls; }
    void on_visibility_changed() override { ++visibility; }
    void update(float seconds) override { updated += seconds; }

    bool keep_x = false;
    int set_position_calls = 0;
    int moved = 0;
    int set_dimensions_calls = 0;
    int visibility = 0;
    float updated = 0.0f;
};

TEST(Control, HooksRunOnlyForRealChanges)
{
    Recorder c;
    // The control starts at (0, 0), so this is no change and even the first hook is skipped.
    c.set_position({0, 0});
    EXPECT_EQ(c.set_position_calls, 0);
    c.keep_x = true;
    c.set_position({5, 0});  // the hook turns it back into the current point
    EXPECT_EQ(c.set_position_calls, 1);
    // The hook turned (5, 0) into (0, 0), the current point, so the second hook,
    // on_position_changed(), has nothing to report.
    EXPECT_EQ(c.moved, 0);
    c.keep_x = false;
    c.set_position({5, 6});
    EXPECT_EQ(c.moved, 1);
    EXPECT_EQ(c.position(), math::Point2i(5, 6));

    c.set_dimensions({0, 10});
    // Counted from here, since the call above may have run the hook itself.
    const int calls = c.set_dimensions_calls;
    c.set_dimensions({-5, 10});  // clamped to the current size first
    EXPECT_EQ(c.set_dimensions_calls, calls);
    EXPECT_EQ(c.dimensions(), math::Dimensions2i(0, 10));

    // A control starts visible. Setting the present state again is no change, so the two calls of
    // hide() below count once.
    c.set_visible(true);
    EXPECT_EQ(c.visibility, 0);
    c.hide();
    c.hide();
    EXPECT_EQ(c.visibility, 1);
}

TEST(Control, UpdatesWhileEnabledEvenWhenHidden)
{
    Recorder c;
    c.hide();
    // One tick of the widget passes 0.01 seconds to update(). Being hidden does not stop that but
    // being disabled does, which is why the sum is still 0.01 after the second tick.
    c.widget()->Tick();
    EXPECT_FLOAT_EQ(c.updated, 0.01f);
    c.disable();
    c.widget()->Tick();
    EXPECT_FLOAT_EQ(c.updated, 0.01f);
    EXPECT_FALSE(c.is_enabled());
}

TEST(Control, ContainsHonoursTheEdgesAndTheMask)
{
    Tulo::WidgetManager manager(nullptr);
    Control root;
    manager.InsertChild(root.widget());
    Control c(&root, "");
    root.set_position({100, 50});
    c.set_position({10, 10});
    c.set_dimensions({20, 20});
    // The parent's position is added: 100 + 10 and 50 + 10. contains() takes points in these
    // global coordinates, so the control covers x 110 to 129 and y 60 to 79.
    EXPECT_EQ(c.global_position(), math::Point2i(110, 60));
    EXPECT_TRUE(c.contains({110, 60}));
    EXPECT_FALSE(c.contains({130, 60}));  // the right edge is outside
    EXPECT_FALSE(c.contains({110, 80}));

    // The mask is 10 x 10 on a 20 x 20 control and is not stretched: its pixels are matched one to
    // one from the control's top left corner. Only pixel (3, 4) is made transparent.
    Tulo::MemoryImage mask(nullptr);
    mask.SetSize(10, 10);
    mask.FillRect(Tulo::Rect{0, 0, 10, 10}, Tulo::Color(255, 255, 255), Tulo::DrawMode::normal);
    mask.FillRect(Tulo::Rect{3, 4, 1, 1}, Tulo::Color(0, 0, 0, 0), Tulo::DrawMode::normal);
    mask.ClearRect(Tulo::Rect{3, 4, 1, 1});
    c.set_mask(&mask);
    EXPECT_TRUE(c.contains({110 + 2, 60 + 4}));
    EXPECT_FALSE(c.contains({110 + 3, 60 + 4}));
    EXPECT_FALSE(c.contains({110 + 15, 60 + 5}));  // inside the control, outside the mask
    // Without a mask the whole rectangle counts again.
    c.set_mask(nullptr);
    EXPECT_TRUE(c.contains({110 + 15, 60 + 5}));
    manager.DetachChild(root.widget());
}

TEST(Control, SkinPathGivesPlaceSizeAndAnEditableRectangle)
{
    SkinFixture fixture;
    fixture.make_skin(R"(<menu><panel position="10;20" dimensions="300;200"/>
<panel_b position="1;2" dimensions="3;4" multi_instances="true"/></menu>)");
    Control parent;
    // A sibling that is there first, so that the check on Children().back() shows a new control
    // going to the end.
    Control first(&parent, "");
    Control c(&parent, "menu/panel");
    EXPECT_EQ(c.position(), math::Point2i(10, 20));
    EXPECT_EQ(c.dimensions(), math::Dimensions2i(300, 200));
    EXPECT_EQ(parent.widget()->Children().back(), c.widget());
    EXPECT_EQ(c.parent(), &parent);

    // An edit of the stored rectangle moves and sizes the control at once.
    const auto set = fixture.lang().find("menu/panel");
    // The set under the control's path holds its rectangle as text. The lines below go through
    // this pointer, hence an assert that ends the test if it is null.
    ASSERT_TRUE(set);
    set->find_property("position")->set_value("40; 50");
    set->find_property("dimensions")->set_value("60; 70");
    EXPECT_EQ(c.position(), math::Point2i(40, 50));
    EXPECT_EQ(c.dimensions(), math::Dimensions2i(60, 70));
    c.set_position({1, 1});  // the control's own move is not written back
    EXPECT_EQ(set->find_property("position")->value(), "40; 50");

    // A stored rectangle wins over the skin from the start.
    Control again(&parent, "menu/panel");
    // The set still says 40; 50 from the edit, although c has since moved to (1, 1) and the skin
    // says 10;20.
    EXPECT_EQ(again.position(), math::Point2i(40, 50));

    Control multi(&parent, "menu/panel_b");
    EXPECT_TRUE(multi.is_multi_instance());
    // A multi-instance control registers no updater, so an edit of the stored position does not
    // reach it. It still takes its first place from the skin.
    EXPECT_EQ(fixture.lang().find("menu/panel_b")->updater_count("position"), 0u);
    EXPECT_EQ(multi.position(), math::Point2i(1, 2));

    c.detach();
    EXPECT_EQ(c.parent(), nullptr);
    // The three left are first, again and multi.
    EXPECT_EQ(parent.widget()->Children().size(), 3u);
}

// A control that is also a ScreenRoot, with an answer the test can switch.
class Screen : public Control, public ScreenRoot {
public:
    bool is_top_screen() const override { return top; }
    bool top = true;
};

TEST(Control, OnTopScreenAsksTheScreenRoot)
{
    Screen screen;
    Control inner(&screen, "");
    Control leaf(&inner, "");
    // The question passes through inner, which is no ScreenRoot, up to the screen. The answer is
    // not remembered, so switching top shows at the next call.
    EXPECT_TRUE(leaf.is_on_top_screen());
    screen.top = false;
    EXPECT_FALSE(leaf.is_on_top_screen());
    Control loose;
    // With no ScreenRoot above it a control counts as not on top.
    EXPECT_FALSE(loose.is_on_top_screen());
}

TEST(Control, DestroyingAParentFirstLeavesTheChildLoose)
{
    Tulo::WidgetManager manager(nullptr);
    auto parent = std::make_unique<Control>();
    manager.InsertChild(parent->widget());
    Control child(parent.get(), "");
    // The child outlives its parent here, so both of its links upwards have to be cleared, the
    // control's and the widget's, or they would point to freed memory.
    parent.reset();  // the manager and the child forget it
    EXPECT_TRUE(manager.Children().empty());
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(child.widget()->Parent(), nullptr);
}

TEST(Control, AnObserverSeesTheControlGo)
{
    auto c = std::make_unique<Control>();
    // One control can have several observers. Its end reaches both of them, and they may still be
    // asked after it is gone.
    VitalityObserver first(c.get());
    VitalityObserver second(c.get());
    EXPECT_TRUE(first.alive());
    c.reset();
    EXPECT_FALSE(first.alive());
    EXPECT_FALSE(second.alive());
}

}  // namespace
}  // namespace kovra::corvel
