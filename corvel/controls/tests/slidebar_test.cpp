/*
 * Checks a slider that turns a thumb position into a whole percentage and reports it to a
 * callback. The skin gives its place and size, the resources its thumb and an optional track. User
 * moves reach the callback through a listener that picks the slider by its id, while values set
 * from code change the slider silently. The tests drive both ways in, and also the sizes that
 * leave the thumb no room.
 */
#include "corvel/controls/slidebar.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"

#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace kovra::corvel {
namespace {

// A slider 120 pixels wide with a thumb of 20: the thumb travels 100 pixels.
struct SlidebarSkin : ::testing::Test {
    testing::TestResources resources;
    testing::SkinFixture fixture;
    Tulo::WidgetManager manager{nullptr};
    Tulo::Image* track = nullptr;
    Tulo::Image* thumb = nullptr;

    SlidebarSkin()
    {
        track = resources.add_image("menu/volume/track", 90, 10);
        thumb = resources.add_image("menu/volume/thumb", 20, 10);
        // The odd cases: tight has a thumb as wide as its slider, flat is narrower than its thumb,
        // bare has no track image, and broken, in the skin below, has no thumb at all.
        resources.add_image("menu/tight/thumb", 40, 10);
        resources.add_image("menu/flat/thumb", 1, 10);
        resources.add_image("menu/bare/thumb", 20, 10);
        testing::make_skin_with(fixture, resources,
                                R"(<menu><volume position="10;20" dimensions="120;10"/>
                                   <tight position="0;0" dimensions="40;10"/><flat position="0;50" dimensions="0;10"/>
                                   <bare dimensions="120;10"/><broken dimensions="120;10"/></menu>)");
    }
};

TEST_F(SlidebarSkin, StyledFromTheSkin)
{
    Slidebar slider(&manager, "menu/volume");
    EXPECT_EQ(slider.TrackImage(), track);
    EXPECT_EQ(slider.ThumbImage(), thumb);
    EXPECT_EQ(slider.GetBounds(), (Tulo::Rect{10, 20, 120, 10}));
    EXPECT_EQ(slider.Parent(), &manager);
    Slidebar bare(&manager, "menu/bare");
    EXPECT_EQ(bare.TrackImage(), nullptr);  // no track: none drawn
}

TEST_F(SlidebarSkin, IdsAreNeverReusedAndAMissingThumbTakesNone)
{
    auto first = std::make_unique<Slidebar>(&manager, "menu/volume");
    const int n = first->Id();
    Slidebar second(&manager, "menu/volume");
    EXPECT_EQ(second.Id(), n + 1);
    first.reset();
    // The failed slider uses up no id, so the third gets n + 2, and it is not left in the manager:
    // only the second and third are children at the end.
    EXPECT_THROW(Slidebar(&manager, "menu/broken"), std::runtime_error);
    Slidebar third(&manager, "menu/volume");
    EXPECT_EQ(third.Id(), n + 2);
    EXPECT_EQ(manager.Children().size(), 2u);
}

TEST_F(SlidebarSkin, FractionsBecomeWholePercentages)
{
    Slidebar slider(&manager, "menu/volume");
    std::vector<int> reported;
    slider.set_change_callback([&](int percent) { reported.push_back(percent); });
    // Fractions are cut, not rounded: 0.999 is 99. Yet 0.29 * 100 is slightly below 29 in floating
    // point, so a bare cut would give 28; 0.57 is the same trap.
    const struct {
        double fraction;
        int percent;
    } cases[] = {{0.999, 99}, {1.0, 100}, {0.5, 50}, {0.0, 0}, {0.29, 29}, {0.57, 57}, {0.014, 1}};
    for (const auto& c : cases) {
        reported.clear();
        slider.Listener()->OnSliderMoved(slider.Id(), c.fraction);  // the shared listener
        EXPECT_EQ(reported, std::vector<int>{c.percent}) << c.fraction;
        slider.set_fraction(static_cast<float>(c.fraction));
        slider.set_percent(c.percent);
        EXPECT_EQ(slider.percent(), c.percent) << c.fraction;
    }
    reported.clear();
    slider.set_percent(150);
    EXPECT_EQ(slider.Fraction(), 1.0);
    EXPECT_EQ(slider.percent(), 100);
    slider.set_fraction(-2.0f);
    EXPECT_EQ(slider.percent(), 0);
    EXPECT_TRUE(reported.empty());  // moved from code: no report
    slider.Listener()->OnSliderMoved(slider.Id() + 1000, 0.5);  // nobody's id
    EXPECT_TRUE(reported.empty());
}

TEST_F(SlidebarSkin, DraggingTheThumbReportsAsItGoes)
{
    Slidebar slider(&manager, "menu/volume");
    std::vector<int> reported;
    slider.set_change_callback([&](int percent) { reported.push_back(percent); });
    manager.PointerMoved(15, 25);  // on the thumb at the track's start
    manager.PointerPressed(15, 25, Tulo::kClickLeft);
    manager.PointerDragged(65, 25);
    manager.PointerReleased(65, 25, Tulo::kClickLeft);
    // The press at 15 and the drag to 65 move the thumb 50 of its 100 pixels. The drag reports
    // once and the release once more.
    EXPECT_EQ(reported, (std::vector<int>{50, 50}));
    EXPECT_EQ(slider.percent(), 50);

    Slidebar silent(&manager, "menu/bare");  // without a callback: drags are taken quietly
    silent.Listener()->OnSliderMoved(silent.Id(), 0.3);
    // The listener only passes the value on; it does not move the slider, so the 0.3 leaves it at
    // 0.
    EXPECT_EQ(silent.percent(), 0);
}

TEST_F(SlidebarSkin, ATrackNoLongerThanTheThumbDoesNotMove)
{
    Slidebar tight(&manager, "menu/tight");
    std::vector<int> reported;
    tight.set_change_callback([&](int percent) { reported.push_back(percent); });
    manager.PointerMoved(5, 5);
    manager.PointerPressed(5, 5, Tulo::kClickLeft);
    manager.PointerDragged(30, 5);
    manager.PointerReleased(30, 5, Tulo::kClickLeft);
    EXPECT_EQ(reported, std::vector<int>{0});  // the release reports where it stayed

    Slidebar flat(&manager, "menu/flat");  // no width at all
    // The travel would be 0 - 1 = -1 pixels here, and the press must still leave the slider at 0.
    flat.OnPress(3, 5, Tulo::kClickLeft);  // beside its thumb: the press path measures the width
    EXPECT_EQ(flat.percent(), 0);
}

}  // namespace
}  // namespace kovra::corvel
