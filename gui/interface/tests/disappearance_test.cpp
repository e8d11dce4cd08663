// The brush and cross disappearances of the task list's entries run to their end.

#include "gui/interface/disappearance_by_brush.h"
#include "gui/interface/disappearance_by_cross.h"

#include "corvel/testing/skin_fixture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/testing/test_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

// A replay that ends after its playing time and reports what it was asked.
class RecordingReplay final : public BrushReplay {
public:
    // Only a reference is kept, because the effect owns the replay and the test must still read
    // the log. The log therefore has to be declared before the effect.
    explicit RecordingReplay(std::vector<std::string>& log) : m_log(log) {}
    void set_image(const std::shared_ptr<Tulo::MemoryImage>& image, int type, int step) override
    {
        // The picture is kept unchanged and handed back by image(), so a test sees the merged
        // caption without any brush marks.
        m_image = image;
        m_log.push_back("image " + std::to_string(type) + " " + std::to_string(step));
    }
    void load(const std::string& track) override { m_log.push_back("load " + track); }
    void start(int mode, float time) override
    {
        m_time = time;
        m_log.push_back("start " + std::to_string(mode));
    }
    void update_play(float dt) override { m_played += dt; }
    // Before start() both times are 0, so a replay that has not been started already counts as
    // finished.
    bool is_finished() const override { return m_played >= m_time; }
    std::shared_ptr<Tulo::Image> image() const override { return m_image; }
    math::Point2<float> brush_position() const override { return {3.0f, 4.0f}; }

private:
    std::vector<std::string>& m_log;
    std::shared_ptr<Tulo::MemoryImage> m_image;
    float m_time = 0.0f;
    float m_played = 0.0f;
};

// Every channel within one level: the blend's arithmetic may take a level off.
bool disappearance_near(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels are made signed before the subtraction; as unsigned values, 0 - 1 would
        // wrap to a huge number and the lower bound would mean nothing.
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -1 || d > 1)
            return false;
    }
    return true;
}

// The brushing takes 0.3 s in all the tests that use these parameters; only the caption's fade
// time differs.
DisappearanceByBrushParams disappearance_brush_params(float appear_time)
{
    DisappearanceByBrushParams p;
    p.brush_path_fname = "data/brushes";
    p.playing_time = 0.3f;
    p.image1_appear_time = appear_time;
    return p;
}

TEST(DisappearanceByBrush, TheCaptionFadesInIsMergedAndThePictureIsBrushedAway)
{
    std::vector<std::string> log;
    auto picture = kovra::testing::solid_image(4, 4, 0xFF0000FFu);
    // Only the first pixel is given a colour. The later check of pixel 1 relies on the rest of the
    // caption leaving the picture as it was.
    auto caption = kovra::testing::image_of(4, 4, {0xFFFF0000u});
    DisappearanceByBrush effect(picture, caption, disappearance_brush_params(0.5f), std::make_unique<RecordingReplay>(log),
                                nullptr);
    std::vector<int> alphas;
    // Each step adds 255 * 0.1 / 0.5 = 51 to the alpha. The state is checked before the update, so
    // it is still 0 at the start of the fifth round, in which the fade completes.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(effect.is_finished());
        EXPECT_EQ(effect.state(), 0);
        effect.update(0.1f);
        // The cast cuts off the fraction, so half a level is added first; otherwise a sum such as
        // 152.99 would come out as 152.
        alphas.push_back(static_cast<int>(effect.appear_alpha() + 0.5f));
    }
    EXPECT_EQ(alphas, (std::vector<int>{51, 102, 153, 204, 255}));
    EXPECT_EQ(effect.state(), 1);  // brushing began in the fifth update
    // The order matters as much as the calls: the replay gets the merged picture, then its track,
    // and is started last. With a caption the image track is chosen, without one the text track.
    EXPECT_EQ(log, (std::vector<std::string>{"image 0 10", "load data/brushes/brush_data__element_image.dat",
                                             "start 1"}));
    EXPECT_TRUE(disappearance_near(picture->GetBits()[0], 0xFFFF0000u));  // the caption is in the brushed picture
    EXPECT_EQ(picture->GetBits()[1], 0xFF0000FFu);
    // Two steps give 0.22 s and three give 0.33 s, past the playing time of 0.3 s. Steps of 0.1
    // could add up to slightly less than 0.3 in floats.
    for (int i = 0; i < 3 && !effect.is_finished(); ++i)
        effect.update(0.11f);
    EXPECT_TRUE(effect.is_finished());
}

TEST(DisappearanceByBrush, WithoutACaptionBrushingStartsAtOnceOnTheTextTrack)
{
    std::vector<std::string> log;
    DisappearanceByBrush effect(kovra::testing::solid_image(4, 4, 0xFF0000FFu), nullptr, disappearance_brush_params(0.5f),
                                std::make_unique<RecordingReplay>(log), nullptr);
    // With no caption to fade in, the constructor itself starts the brushing and the fade time of
    // 0.5 s plays no part.
    EXPECT_EQ(effect.state(), 1);
    EXPECT_EQ(effect.track_path(), "data/brushes/brush_data__element_text.dat");
    EXPECT_FALSE(effect.is_finished());
    // The same float as the playing time, so the replay's >= is met exactly and one update is
    // enough.
    effect.update(0.3f);
    EXPECT_TRUE(effect.is_finished());
}

TEST(DisappearanceByBrush, AZeroFadeTimeMergesTheCaptionAtTheFirstUpdate)
{
    std::vector<std::string> log;
    DisappearanceByBrush effect(kovra::testing::solid_image(4, 4, 0xFF0000FFu),
                                kovra::testing::solid_image(4, 4, 0xFF00FF00u), disappearance_brush_params(0.0f),
                                std::make_unique<RecordingReplay>(log), nullptr);
    // A caption with no fade time still waits for an update, unlike a missing caption, for which
    // the constructor goes straight to state 1.
    EXPECT_EQ(effect.state(), 0);
    effect.update(0.01f);
    EXPECT_EQ(effect.state(), 1);
    EXPECT_EQ(effect.track_path(), "data/brushes/brush_data__element_image.dat");
}

TEST(DisappearanceByBrush, WithoutAReplayTheBrushingEndsAtOnce)
{
    // With neither a caption nor a replay there is nothing to wait for, so the effect is finished
    // without a single update.
    DisappearanceByBrush effect(kovra::testing::solid_image(4, 4, 0xFF0000FFu), nullptr, disappearance_brush_params(0.5f), nullptr,
                                nullptr);
    EXPECT_TRUE(effect.is_finished());
}

TEST(DisappearanceByBrushParams, AreReadOnlyWithTheirThreeAttributes)
{
    corvel::testing::SkinFixture skins;
    // The second element has no image1_appear_time, which makes its read fail.
    skins.make_common_skin("<a><full brush_path_fname=\"data/b\" playing_time=\"2\" image1_appear_time=\"0.5\" "
                           "brush_shift=\"-3;4\"/><partial brush_path_fname=\"data/b\" playing_time=\"2\"/></a>");
    DisappearanceByBrushParams p;
    EXPECT_FALSE(p.read("a/partial"));
    // The path is present in the incomplete element and yet is not taken over, so a failed read
    // leaves no half-filled parameters behind.
    EXPECT_TRUE(p.brush_path_fname.empty());
    ASSERT_TRUE(p.read("a/full"));
    EXPECT_EQ(p.brush_path_fname, "data/b");
    EXPECT_FLOAT_EQ(p.playing_time, 2.0f);
    EXPECT_FLOAT_EQ(p.image1_appear_time, 0.5f);
    EXPECT_EQ(p.brush_shift, math::Point2<int>(-3, 4));
}

// Two lines of 40 and 20 pixels width, each 10 high, in a cell of 100 x 30. The red image is the
// stroke and the green square of 5 x 5 is the pen.
DisappearanceByCross disappearance_two_line_cross(const DisappearanceByCrossParams& params)
{
    DisappearanceByCross::Images lines{kovra::testing::solid_image(40, 10, 0xFF000000u),
                                       kovra::testing::solid_image(20, 10, 0xFF000000u)};
    return DisappearanceByCross({100, 30}, lines, kovra::testing::solid_image(60, 6, 0xFFFF0000u),
                                kovra::testing::solid_image(5, 5, 0xFF00FF00u), params);
}

TEST(DisappearanceByCross, CrossesTheLinesOneAfterAnotherThenFades)
{
    DisappearanceByCrossParams params;  // 1 s to cross, then both alphas fall 255 a second to 0
    DisappearanceByCross cross = disappearance_two_line_cross(params);
    // The crossing time is split evenly between the lines, not by their widths: each gets half a
    // second. So 0.25 s covers 20 of the first line's 40 pixels, and 0.75 s covers 10 of the
    // second line's 20. Steps of 0.25 are exact in floats, which lets the fourth one land on
    // progress 1 precisely.
    const struct {
        float dt;
        int first;
        int second;
        int state;
    } steps[] = {
        {0.25f, 20, 0, 0},  // half of the first line
        {0.25f, 40, 0, 0},  // the first line crossed, the second not begun
        {0.25f, 40, 10, 0},  // the second half crossed
        {0.25f, 40, 20, 0},  // progress exactly 1: still crossing
        {0.01f, 40, 20, 1},  // pushed past 1: fading
    };
    for (const auto& s : steps) {
        cross.update(s.dt);
        EXPECT_EQ(cross.crossed_width(0), s.first);
        EXPECT_EQ(cross.crossed_width(1), s.second);
        EXPECT_EQ(cross.state(), s.state);
    }
    EXPECT_FALSE(cross.is_finished());
    // From 255 the alpha loses 255 * 0.5 = 127.5. The 0.01 s update that ended the crossing took
    // nothing off it: the fade starts with the update after.
    cross.update(0.5f);
    EXPECT_FLOAT_EQ(cross.alpha(), 127.5f);
    cross.update(0.6f);
    EXPECT_TRUE(cross.is_finished());
}

TEST(DisappearanceByCross, FinishesWhenTheSlowerOfTheTwoFadesEnds)
{
    DisappearanceByCrossParams params;
    params.cross_time = 0.1f;
    // Half the default speed: the pen needs 2 s to fade while the text needs 1 s.
    params.instrument_alpha_speed = 127.5f;
    DisappearanceByCross cross = disappearance_two_line_cross(params);
    cross.update(0.2f);
    // The text has reached 0 here, but the pen still has 255 - 127.5 = 127.5 left, so the effect
    // must go on for another second.
    cross.update(1.0f);
    EXPECT_EQ(cross.alpha(), 0.0f);
    EXPECT_FALSE(cross.is_finished());
    cross.update(1.0f);
    EXPECT_TRUE(cross.is_finished());
}

TEST(DisappearanceByCross, ThePenRidesOnTheTipOfTheStroke)
{
    DisappearanceByCrossParams params;
    params.instrument_shift = {1, 2};
    DisappearanceByCross cross = disappearance_two_line_cross(params);
    auto screen = kovra::testing::solid_image(200, 100, 0xFFFFFFFFu);
    Tulo::Graphics g(screen.get());
    // At 0.75 s the first line is crossed and the stroke covers 10 of the second line's 20 pixels,
    // so its tip is at x 50 + 10 = 60.
    cross.update(0.75f);
    cross.draw(g, math::Point2<int>{10, 20});
    // Lines centred in the 100 x 30 cell: 20 high in all, from y 25; the second at x 50.
    EXPECT_EQ(cross.instrument_position(), math::Point2<float>(60.0f, 38.0f));
    // Drawn after the lines so that the pen lies on top of them.
    cross.draw_instrument(g, {}, true);
    // The shift is added when the pen is drawn: 60 + 1 = 61 and 38 + 2 = 40 is its top left pixel.
    // Being 5 x 5, it ends at 65 and 44, so the pixel at x 66 belongs to the black line again.
    EXPECT_TRUE(disappearance_near(screen->GetBits()[40 * 200 + 61], 0xFF00FF00u));
    EXPECT_TRUE(disappearance_near(screen->GetBits()[44 * 200 + 65], 0xFF00FF00u));
    EXPECT_TRUE(disappearance_near(screen->GetBits()[44 * 200 + 66], 0xFF000000u));  // the second line beyond the pen
}

TEST(DisappearanceByCross, WithoutACrossImageTheLinesStillFadeAndFinish)
{
    DisappearanceByCross cross({100, 30}, {kovra::testing::solid_image(40, 10, 0xFF000000u)}, nullptr, nullptr,
                               DisappearanceByCrossParams{});
    // The first update passes the crossing time of 1 s and the second covers the whole fade of 1
    // s, so the timing does not depend on having a stroke image.
    cross.update(1.5f);
    cross.update(1.5f);
    EXPECT_TRUE(cross.is_finished());
    EXPECT_EQ(cross.crossed_width(0), 0);
}

TEST(DisappearanceByCrossParams, TheInstrumentFadeDefaultsToTheTextFade)
{
    corvel::testing::SkinFixture skins;
    // The skin is kept because these parameters are read from a skin passed in, while the brush
    // parameters are read by path alone.
    corvel::Skin& skin = skins.make_common_skin(
        "<a><p cross_time=\"2\" alpha_dst=\"10\" alpha_speed=\"100\" instrument_shift=\"3;-4\"/>"
        "<q cross_time=\"2\" alpha_dst=\"10\"/></a>");
    DisappearanceByCrossParams p;
    // The element has no alpha_speed, and the read is refused.
    EXPECT_FALSE(p.read(skin, "a/q"));
    ASSERT_TRUE(p.read(skin, "a/p"));
    EXPECT_FLOAT_EQ(p.cross_time, 2.0f);
    // The element gives no fade of its own for the instrument, so it takes the text's target of 10
    // and speed of 100.
    EXPECT_FLOAT_EQ(p.instrument_alpha_dst, 10.0f);
    EXPECT_FLOAT_EQ(p.instrument_alpha_speed, 100.0f);
    EXPECT_EQ(p.instrument_shift, math::Point2<int>(3, -4));
}

}  // namespace
}  // namespace kovra::game::gui
