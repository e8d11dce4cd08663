// The object drawer over pictures written by the tests: how a cache is built for a set of
// drawing parameters, when it is rebuilt, where the presentation lies and which pixels it hits,
// and what a missing picture does.

#include "gui/view/obj_drawer.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "core/tests/fake_skin_attributes.h"
#include "corvel/skins/animation_data.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/testing/reference_image.h"
#include "gui/testing/test_images.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/objects_data/presentation_data.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <numbers>
#include <thread>
#include <string>
#include <vector>

namespace kovra::game::gui::obj_drawer {
namespace {

using math::Point2;
using math::Rect2;

// Alpha is in the top byte, so this is fully opaque; the zeros used elsewhere in the pictures are
// fully transparent.
constexpr std::uint32_t kRed = 0xFFFF0000;

// A desktop without a game: the drawer only draws what it was given.
class NoGameDesktop final : public DesktopContext {
public:
    // With no game there is no object data to look up, so each test registers its presentations
    // with add_presentation before drawing them. The test of an unknown name leaves that step out
    // on purpose.
    logic::Game* game() const override { return nullptr; }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>&) override {}
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj&) const override { return nullptr; }
    ObjVisualsCache& obj_visuals_cache() override { return m_cache; }
    math::Point2<int> mouse_position() const override { return {}; }

private:
    // Owned by the desktop, which is a fixture member, so each test starts with a fresh cache.
    ObjVisualsCache m_cache;
};

// Writes two small pictures into a temporary folder and points the configured images folder at it.
// The tests then work out expected boxes, hits and frames by hand from the painted rectangles.
class ObjDrawerTest : public ::testing::Test {
protected:
    ObjDrawerTest()
    {
        // The pictures hold only alpha 0 and 255, which lie on either side of this value, so the
        // visible area is exactly the painted rectangle.
        skin.values = {{"menu/game/@visible_pixel_alpha", "100"}};
        corvel::ConfigStore& store = corvel::application_config();
        (void)store.load("");
        // The folder has to be in the store before load_values runs, otherwise the drawer would
        // look for the pictures somewhere else.
        store.set("data/@objects_images_folder", dir.path().string());
        (void)store.load_values();
        // 40 x 20, opaque red in x 5..34, y 4..15.
        std::vector<std::uint32_t> pixels(40 * 20, 0);
        for (int y = 4; y < 16; ++y)
            for (int x = 5; x < 35; ++x)
                pixels[static_cast<std::size_t>(y * 40 + x)] = kRed;
        write("box.png", 40, 20, pixels);
        // Two frames of 10 x 10 in two rows: the first opaque in x 2..5, y 3..8, the second empty.
        std::vector<std::uint32_t> strip(10 * 20, 0);
        for (int y = 3; y < 9; ++y)
            for (int x = 2; x < 6; ++x)
                strip[static_cast<std::size_t>(y * 10 + x)] = kRed;
        write("strip.png", 10, 20, strip);
    }
    // The configuration store outlives the fixture, while dir is destroyed right after this body.
    // Loading the store afresh keeps the folder of this test from leaking into the next one.
    ~ObjDrawerTest() override
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
    }

    void write(const std::string& name, int w, int h, const std::vector<std::uint32_t>& pixels)
    {
        // ASSERT_TRUE needs a function returning void, so the check sits in this helper and not in
        // the constructor. A fatal failure raised during construction keeps the test body from
        // running.
        ASSERT_TRUE(Tulo::SavePng((dir.path() / name).string(), pixels.data(), w, h));
    }
    // The default junction {20, 10} is the centre of the 40 by 20 box picture and agrees with the
    // pivot {0.5, 0.5} that natural() uses by default. Tests that pass a different junction pass a
    // matching pivot too.
    static std::shared_ptr<logic::PresentationData> data(const std::string& id, const std::string& file,
                                                         int rows = 1, Point2<float> junction = {20, 10})
    {
        auto d = std::make_shared<logic::PresentationData>();
        d->id = BasicStrDup<char>(id);
        d->file_name = file;
        d->num_rows = rows;
        d->junction_point = junction;
        return d;
    }
    // The size must be that of one frame, not of the whole strip: {10, 10} for strip.png cut into
    // two rows.
    static logic::PositionDrawingParams natural(Point2<float> size = {40, 20}, Point2<float> pivot = {0.5f, 0.5f})
    {
        logic::PositionDrawingParams params;
        params.set_size(size, pivot);
        return params;
    }

    const platform::testing::TempDir dir;
    core::testing::FakeSkinAttributes skin;
    // Members are built in the order of declaration, so skin has to stand above the scope that
    // receives its address. The scope holds a pointer, which is why values added to skin later
    // still take effect.
    const core::testing::SkinAttributesScope skins{nullptr, &skin};
    NoGameDesktop desktop;
    Tulo::MemoryImage screen{nullptr};
};

TEST_F(ObjDrawerTest, TheCacheIsTheTextureAtNaturalSizeAWarpWhenTurnedAndAShrunkTextureBelow95Percent)
{
    // The field direct tells whether the drawn cache is the texture itself, with no second image
    // made. Turning by a quarter or scaling by 0.96 keeps the full texture and makes a separate
    // cache; at 0.6 the texture itself shrinks to 40 x 0.6 = 24 by 20 x 0.6 = 12.
    const struct {
        const char* name;
        float angle;
        float scale;
        bool direct;
        float texture_scaling;
        int texture_width, texture_height;
    } cases[] = {
        {"natural size", 0.0f, 1.0f, true, 1.0f, 40, 20},
        {"a quarter turn", std::numbers::pi_v<float> / 2, 1.0f, false, 1.0f, 40, 20},
        {"60 %", 0.0f, 0.6f, false, 0.6f, 24, 12},
        {"96 %", 0.0f, 0.96f, false, 1.0f, 40, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logic::PositionDrawingParams params = natural();
        ASSERT_TRUE(params.set_angle(c.angle));
        ASSERT_TRUE(params.set_scale(c.scale));
        const auto p = ObjDrawer::create_presentation_cache(data("p_box", "box.png"), params, {});
        ASSERT_TRUE(p && p->image_cache && p->image_orig);
        EXPECT_EQ(p->image_cache == p->image_orig, c.direct);
        EXPECT_FLOAT_EQ(p->texture_scaling, c.texture_scaling);
        EXPECT_EQ(p->image_orig->GetWidth(), c.texture_width);
        EXPECT_EQ(p->image_orig->GetHeight(), c.texture_height);
        EXPECT_TRUE(p->image_cache_shift_inited);
        // Turning swaps the sides, 40 by 20 becoming 20 by 40. The tolerance accepts 20 to 22 and
        // 40 to 42, which leaves room for a border of a pixel or two from the warp.
        if (c.angle != 0.0f) {
            // Turned by a quarter: the cache is as wide as the picture was high.
            EXPECT_NEAR(p->image_cache->GetWidth(), 21, 1);
            EXPECT_NEAR(p->image_cache->GetHeight(), 41, 1);
        }
    }
}

TEST_F(ObjDrawerTest, AnUnchangedObjectIsNotRebuiltAChangedOneIs)
{
    ObjDrawer drawer(&desktop);
    const logic::PositionDrawingParams params = natural();
    drawer.add_presentation(ObjDrawer::create_presentation_cache(data("p_box", "box.png"), params, {}));
    Tulo::Graphics g(&screen);
    drawer.draw(g, BasicStrDup<char>(std::string("p_box")), {100, 100}, params, {}, false);
    Presentation* p = drawer.presentation_last();
    ASSERT_TRUE(p);
    // The identity of the image shows whether the cache was rebuilt: an unchanged draw must keep
    // the same object, a changed one must replace it.
    const auto first = p->image_cache;
    drawer.draw(g, BasicStrDup<char>(std::string("p_box")), {100, 100}, params, {}, false);
    EXPECT_EQ(p->image_cache, first);

    // Only the brightness differs. Size, angle and scale stay the same, so this proves that a
    // change in looks alone is enough to trigger a rebuild.
    logic::PositionDrawingParams brighter = params;
    brighter.brightness = 0.5f;
    drawer.draw(g, BasicStrDup<char>(std::string("p_box")), {100, 100}, brighter, {}, false);
    EXPECT_NE(p->image_cache, first);
    EXPECT_EQ(drawer.presentation_last(), p);  // the same presentation, rebuilt in place
}

// Positions and boxes are those of the latest draw, so drawing has to come before the questions.
TEST_F(ObjDrawerTest, PixelHitsAndTheVisibleBoxFollowTheOpaquePixelsWhereverTheObjectIsDrawn)
{
    ObjDrawer drawer(&desktop);
    const logic::PositionDrawingParams params = natural();
    drawer.add_presentation(ObjDrawer::create_presentation_cache(data("p_box", "box.png"), params, {}));
    Tulo::MemoryImage target(nullptr);
    target.SetSize(300, 300);
    Tulo::Graphics g(&target);
    // The junction point (20, 10) lands on the object position: the picture's top-left at (80, 90).
    drawer.draw(g, BasicStrDup<char>(std::string("p_box")), {100, 100}, params, {}, false);
    EXPECT_EQ(drawer.drawn_position(), (Point2<float>{80, 90}));
    EXPECT_EQ(drawer.bounding_rect(), (Rect2<float>{80, 90, 120, 110}));
    // The opaque columns 5 to 34 and rows 4 to 15, moved by (80, 90), give 85 to 115 and 94 to
    // 106. The right and bottom edges lie one past the last opaque pixel.
    EXPECT_EQ(drawer.visible_box(), (Rect2<float>{85, 94, 115, 106}));
    // Row 95 and column 90 of the target are pixel (10, 5) of the picture, well inside the red
    // area. A difference of 1 is allowed for rounding in the blending.
    EXPECT_LE(Tulo::testing::ChannelDifference(target.GetBits()[95 * 300 + 90], kRed), 1);
    const struct {
        Point2<float> point;
        bool hit;
    } cases[] = {
        {{85, 94}, true},       // the first opaque pixel
        {{114.9f, 105.9f}, true},
        {{115, 100}, false},     // just right of the opaque area
        {{84.5f, 100}, false},   // the transparent border
        {{120, 100}, false},     // the right edge of the picture is outside it
        {{100, 110}, false},     // so is the bottom edge
        {{79, 100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x() << ',' << c.point.y());
        // The point is taken relative to the picture and cut down to a whole pixel: 114.9 - 80 =
        // 34.9 falls in column 34, which is opaque, while 84.5 - 80 = 4.5 falls in column 4, which
        // is not.
        EXPECT_EQ(drawer.pixel_hit(c.point), c.hit);
    }
}

TEST_F(ObjDrawerTest, EachFrameOfAStripHasItsOwnVisibleBoxAnEmptyFrameTrimsToItsBottomRightCorner)
{
    auto strip = data("p_strip", "strip.png", 2, {0, 0});
    // Two frames share 2 seconds, so each is shown for one second and an update of 1.5 lands in
    // the middle of the second frame.
    strip->play_time = 2.0f;
    strip->animation_looped = false;
    const auto p = ObjDrawer::create_presentation_cache(strip, natural({10, 10}, {0, 0}), {});
    ASSERT_TRUE(p && p->has_animation());
    ObjDrawer drawer(&desktop);
    drawer.add_presentation(p);
    Tulo::Graphics g(&screen);
    drawer.draw(g, BasicStrDup<char>(std::string("p_strip")), {50, 60}, natural({10, 10}, {0, 0}), {}, false);
    // The first frame's opaque area {2, 3, 6, 9} is moved by the draw position (50, 60), since the
    // junction is {0, 0}.
    EXPECT_EQ(drawer.visible_box(), (Rect2<float>{52, 63, 56, 69}));
    ASSERT_EQ(p->frames_visible_boxes.size(), 2u);
    // A frame without opaque pixels gets a box of zero size at its far corner (10, 10), so its
    // width and height are 0 rather than negative.
    EXPECT_EQ(p->frames_visible_boxes[1], (Rect2<int>{10, 10, 10, 10}));
    EXPECT_TRUE(drawer.pixel_hit({52, 63}));
    drawer.update(1.5f);  // the second frame
    EXPECT_EQ(p->current_frame(), 1);
    // The same point was a hit a moment ago. Hits must follow the current frame, not the first
    // one.
    EXPECT_FALSE(drawer.pixel_hit({52, 63}));
    EXPECT_EQ(drawer.visible_box().width(), 0.0f);
}

TEST_F(ObjDrawerTest, AMissingPictureIsReportedOnceNamingThePresentationAndItsFileAndDrawsNothing)
{
    // The capture starts before the cache is built, so a report made while building is counted
    // together with those of the three draws.
    const kovra::testing::LogCapture log;
    ObjDrawer drawer(&desktop);
    const logic::PositionDrawingParams params = natural();
    drawer.add_presentation(ObjDrawer::create_presentation_cache(data("p_gone", "gone.png"), params, {}));
    Tulo::Graphics g(&screen);
    screen.SetSize(50, 50);
    screen.ClearToTransparent();
    for (int frame = 0; frame < 3; ++frame)
        drawer.draw(g, BasicStrDup<char>(std::string("p_gone")), {20, 20}, params, {}, false);
    EXPECT_EQ(log.count("image_orig (presentation \"p_gone\", file \"" + (dir.path() / "gone.png").string() + "\")"), 1)
        << log.text();
    // Counts every failed expectation, whatever its text, so a second complaint in other words
    // would also fail the test.
    EXPECT_EQ(log.count("EXPECT:"), 1) << log.text();
    // ASSERT_EQ stops at the first stray pixel instead of printing up to 2500 failures.
    for (int i = 0; i < 50 * 50; ++i)
        ASSERT_EQ(screen.GetBits()[i], 0u);
    EXPECT_FALSE(drawer.pixel_hit({20, 20}));
}

// The name is neither registered with the drawer nor known to a game. Three draws must give a
// single report, or a wrong name would fill the log at every frame.
TEST_F(ObjDrawerTest, ANameWithoutDataIsReportedOnceAndLeavesNoCurrentPresentation)
{
    const kovra::testing::LogCapture log;
    ObjDrawer drawer(&desktop);
    Tulo::Graphics g(&screen);
    for (int frame = 0; frame < 3; ++frame)
        drawer.draw(g, BasicStrDup<char>(std::string("p_unknown")), {0, 0}, natural(), {}, false);
    EXPECT_EQ(log.expectations("objs_data_manager().presentation_exists(presentation_id)"), 1);
    EXPECT_EQ(drawer.presentation_last(), nullptr);
}

TEST_F(ObjDrawerTest, SwitchingPresentationsRestartsEachOnesFramesAtTheFirst)
{
    ObjDrawer drawer(&desktop);
    // Both presentations use the same picture file but must keep separate frame states.
    for (const char* id : {"p_a", "p_b"}) {
        auto strip = data(id, "strip.png", 2, {0, 0});
        strip->play_time = 2.0f;
        drawer.add_presentation(ObjDrawer::create_presentation_cache(strip, natural({10, 10}, {0, 0}), {}));
    }
    Tulo::Graphics g(&screen);
    // Drawing is what makes a presentation the current one, and update then advances that one. The
    // lambda returns it so that the test can compare identities.
    const auto draw = [&](const char* id) {
        drawer.draw(g, BasicStrDup<char>(std::string(id)), {0, 0}, natural({10, 10}, {0, 0}), {}, false);
        return drawer.presentation_last();
    };
    Presentation* a = draw("p_a");
    drawer.update(1.5f);
    EXPECT_EQ(a->current_frame(), 1);
    Presentation* b = draw("p_b");
    drawer.update(1.5f);
    EXPECT_EQ(b->current_frame(), 1);
    // Coming back must find the same presentation object again, with its frame set back from 1 to
    // 0. A newly built object would start at 0 as well, so the pointer comparison is what tells
    // the two apart.
    EXPECT_EQ(draw("p_a"), a);
    EXPECT_EQ(a->current_frame(), 0);
    EXPECT_EQ(draw("p_b"), b);
    EXPECT_EQ(b->current_frame(), 0);
}

TEST_F(ObjDrawerTest, TheCyclicPhaseWrapsAbove1AndStaysAtExactly1)
{
    // A step of 2.5 loses whole cycles until it is no longer above 1, which leaves 0.5. A step of
    // 1.0 is not above 1 and stays as it is, so the phase range includes 1.
    const struct {
        float step, phase;
    } cases[] = {{2.5f, 0.5f}, {1.0f, 1.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        auto cyclic = data("p_sky", "box.png", 1, {0, 0});
        cyclic->out_type = logic::out_cyclic;
        cyclic->cyclic_out_data = {{40, 20}, 1.0f};
        // Each case gets a new drawer and presentation, so the phase starts at 0 and equals the
        // wrapped step.
        ObjDrawer drawer(&desktop);
        drawer.add_presentation(ObjDrawer::create_presentation_cache(cyclic, natural({40, 20}, {0, 0}), {}));
        Tulo::Graphics g(&screen);
        drawer.draw(g, BasicStrDup<char>(std::string("p_sky")), {0, 0}, natural({40, 20}, {0, 0}), {}, false);
        drawer.update(c.step);
        EXPECT_FLOAT_EQ(drawer.presentation_last()->cyclic_phase, c.phase);
    }
}

TEST_F(ObjDrawerTest, EveryFrameOfAStripGetsItsOutlineCyclicPresentationsNoneAndSayItAtEveryDraw)
{
    // The contour look is read when the outlines are made, so these values must be in the skin
    // before create_contours is called.
    skin.values["menu/game/ObjDrawer/contour_params/@color"] = "255;255;0";
    skin.values["menu/game/ObjDrawer/contour_params/@width"] = "2";
    skin.values["menu/game/ObjDrawer/contour_params/@alpha0"] = "255";
    skin.values["menu/game/ObjDrawer/contour_params/@alpha1"] = "255";
    auto strip = data("p_strip", "strip.png", 2, {0, 0});
    const auto p = ObjDrawer::create_presentation_cache(strip, natural({10, 10}, {0, 0}), {});
    ObjDrawer::create_contours(*p);
    ASSERT_EQ(p->contours_frames.size(), 2u);
    ASSERT_TRUE(p->contours_frames[0]);
    // The frame is 10 wide and the contour width is 2, so the outline image measures 10 + 2 x 2 =
    // 14.
    EXPECT_EQ(p->contours_frames[0]->GetWidth(), 14);  // the frame grown by the width on each side

    auto cyclic = data("p_sky", "box.png", 1, {0, 0});
    cyclic->out_type = logic::out_cyclic;
    cyclic->cyclic_out_data = {{40, 20}, 1.0f};
    ObjDrawer drawer(&desktop);
    drawer.add_presentation(ObjDrawer::create_presentation_cache(cyclic, natural({40, 20}, {0, 0}), {}));
    // Started after the presentation is built, so it holds nothing but what the two draws report.
    const kovra::testing::LogCapture log;
    Tulo::Graphics g(&screen);
    for (int frame = 0; frame < 2; ++frame)
        drawer.draw(g, BasicStrDup<char>(std::string("p_sky")), {0, 0}, natural({40, 20}, {0, 0}), {}, true);
    // The last argument of draw asks for the contour. Since a cyclic presentation never gets one,
    // each of the two draws tries again and reports again.
    EXPECT_EQ(log.expectations("called ObjDrawer::create_contours() for unimplemented out_type"), 2);
    EXPECT_TRUE(drawer.presentation_last()->contours_frames.empty());
}

TEST_F(ObjDrawerTest, ACompoundKeepsOneRecordPerPartAndDrawsOnlyTheInstalledOnes)
{
    auto clock = data("p_clock", "box.png", 1, {0, 0});
    clock->out_type = logic::out_compound;
    // The second part names a file that was never written, and its flag below is false. It still
    // needs its own record, because flags and parts are matched by index.
    clock->compound_out_data.parts = {{"strip.png", {50, 0}}, {"gone.png", {0, 30}}};
    const auto p = ObjDrawer::create_presentation_cache(clock, natural({40, 20}, {0, 0}), {true, false});
    ASSERT_EQ(p->compound_parts.size(), 2u);
    EXPECT_TRUE(p->compound_parts[0].image);
    EXPECT_FALSE(p->compound_parts[1].image);  // reported, the rest goes on
    // Updating with the same parameters must refill the two records, not append two more.
    ObjDrawer::update_presentation(*p, natural({40, 20}, {0, 0}), {true, false}, false);
    EXPECT_EQ(p->compound_parts.size(), 2u);
    // The part at (50, 0) counts; the one without picture is not installed.
    EXPECT_EQ(p->bounding_rect({100, 100}), (Rect2<float>{100, 100, 160, 120}));
    ObjDrawer drawer(&desktop);
    drawer.add_presentation(p);
    Tulo::Graphics g(&screen);
    drawer.draw(g, BasicStrDup<char>(std::string("p_clock")), {100, 100}, natural({40, 20}, {0, 0}), {true, false},
                false);
    // The point (153, 104) is pixel (3, 4) of the part, inside its red area; (151, 104) is column
    // 1, which is transparent. The main picture ends at 140 and cannot supply the hit.
    EXPECT_TRUE(drawer.pixel_hit({153, 104}));   // the part's opaque pixels
    EXPECT_FALSE(drawer.pixel_hit({151, 104}));
    p->compound_parts[0].set_hidden();           // flying in: not hit meanwhile
    EXPECT_FALSE(drawer.pixel_hit({153, 104}));
    // Flags that do not match the data: no box, no hit.
    drawer.draw(g, BasicStrDup<char>(std::string("p_clock")), {100, 100}, natural({40, 20}, {0, 0}), {true}, false);
    // One flag for two parts does not match. The point (110, 110) lies on the opaque area of the
    // main picture, so the miss comes from the mismatch and not from the position.
    EXPECT_EQ(drawer.bounding_rect(), (Rect2<float>{}));
    EXPECT_FALSE(drawer.pixel_hit({110, 110}));
}

// The roles are swapped here: the test thread holds the build lock like the loading worker, and
// the thread it starts acts as the drawing one.
TEST_F(ObjDrawerTest, WhileTheLoadingWorkerBuildsADrawerRefusesToDrawOrUpdate)
{
    ObjDrawer drawer(&desktop);
    const logic::PositionDrawingParams params = natural();
    drawer.add_presentation(ObjDrawer::create_presentation_cache(data("p_box", "box.png"), params, {}));
    const kovra::testing::LogCapture log;
    {
        const auto building = drawer.lock_for_build();  // as create_images_cache holds it
        std::thread main_thread([&] {
            Tulo::Graphics g(&screen);
            drawer.draw(g, BasicStrDup<char>(std::string("p_box")), {0, 0}, params, {}, false);
            drawer.update(0.1f);
        });
        // Joining inside the block keeps the lock held until both calls have returned. Leaving the
        // block earlier could let the draw through and make the count of 2 depend on timing.
        main_thread.join();
    }
    EXPECT_EQ(log.expectations("no draw while the loading worker builds the caches"), 2);
    // The refused draw must not have selected a presentation either; the draw after the lock is
    // released does.
    EXPECT_EQ(drawer.presentation_last(), nullptr);
    Tulo::Graphics g(&screen);
    drawer.draw(g, BasicStrDup<char>(std::string("p_box")), {0, 0}, params, {}, false);  // joined: draws
    EXPECT_NE(drawer.presentation_last(), nullptr);
}

// The range excludes high, so 3 in [0, 3) becomes 0. Several rounds may be needed: -7 in [-2, 2)
// goes to -3 and then to 1. The empty range [2, 2) has no length to add or subtract, so 7 comes
// back unchanged instead of looping for ever.
TEST(WrapIndex, AddsOrSubtractsTheRangeUntilTheIndexLiesInIt)
{
    const struct {
        int i, low, high, expected;
    } cases[] = {{5, 0, 3, 2}, {-1, 0, 3, 2}, {3, 0, 3, 0}, {7, 2, 2, 7}, {0, 0, 1, 0}, {-7, -2, 2, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(wrap_index(c.i, c.low, c.high), c.expected) << c.i << " in [" << c.low << ", " << c.high << ")";
}

}  // namespace
}  // namespace kovra::game::gui::obj_drawer
