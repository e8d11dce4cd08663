// The loading picture on a fake clock with a skin of the test's own. Its reference picture is
// regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='HiddenArtLoading*'

#include "gui/screens/hidden_art_loading.h"

#include "gui/lib/image_cache.h"
#include "gui/testing/reference_image.h"
#include "gui/testing/test_images.h"
#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "corvel/controls/animation_spot.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/test_resources.h"
#include "framework/image/graphics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kovra::game::gui {
namespace {

using corvel::testing::FixedAdvanceFont;

// Milliseconds the test moves by hand.
class FakeClock final : public StopwatchSource {
public:
    std::optional<std::uint64_t> query_counter() const override { return ms; }
    // A thousand counts per second make one count a millisecond, so ms = 1500 reads as 1.5 s.
    std::optional<std::uint64_t> query_frequency() const override { return 1000; }
    std::uint32_t tick_count() const override { return static_cast<std::uint32_t>(ms); }
    std::uint64_t ms = 0;
};

// The caption's texts and any further ones of the test, all under "menu".
std::string texts(const std::string& extra)
{
    // The placeholder is %value%; the last percent sign is literal, so 25 is shown as "25%".
    return "<menu><loading>Loading</loading><loading_value>%value%%</loading_value>" + extra + "</menu>";
}

// A skin with the given entries under "menu/HiddenArtLoading", art pictures 0 to 2 of one
// colour each (16 x 8, frames in 2 rows for picture 0), a 320 x 240 design size and
// recording fonts for the caption.
class LoadingSkin {
public:
    explicit LoadingSkin(const std::string& element, const std::string& extra_texts = "")
    {
        // The design size lives in the application's configuration, outside this object, so it
        // outlasts the skin unless the destructor sets 1024 x 768 again.
        corvel::application_config().set("screen/@lx", 320);
        corvel::application_config().set("screen/@ly", 240);
        // The resources take ownership of the fonts; font0 and font1 only point into them and are
        // valid as long as this object lives.
        font0 = resources.add_font("HiddenArtLoading/loading_progress_text_font0", std::make_unique<FixedAdvanceFont>());
        font1 = resources.add_font("HiddenArtLoading/loading_progress_text_font1", std::make_unique<FixedAdvanceFont>());
        const std::string skin = "<menu>" + element + "</menu>";
        corvel::testing::make_skin_with(fixture, resources, skin, texts(extra_texts));
        // Sixteen rows of pixels make two frames of 16 x 8 when the entry asks for num_rows 2.
        pictures["data/Gui/Screens/Loading/animation0"] = kovra::testing::solid_image(16, 16, 0xFFFF0000);
        // Wide enough that a wipe starting at x 60 still has its edge inside the picture, which
        // ends at 260, when the reference test looks at x 150.
        pictures["data/Gui/Screens/Loading/animation1"] = kovra::testing::solid_image(200, 8, 0xFF00FF00);
        pictures["data/Gui/Screens/Loading/animation2"] = kovra::testing::solid_image(16, 8, 0xFF0000FF);
        lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            // Looked up at each call, so a test can erase a picture after the skin is made,
            // provided that happens before the loading picture is constructed.
            const auto found = pictures.find(path);
            return found == pictures.end() ? nullptr : found->second;
        });
    }
    ~LoadingSkin()
    {
        // The loader captures this object and must not outlive it. It is also shared, so two of
        // these skins must not overlap: the first one destroyed would take the loader away from
        // the other.
        lib::set_image_loader({});
        corvel::application_config().set("screen/@lx", 1024);
        corvel::application_config().set("screen/@ly", 768);
    }
    LoadingSkin(const LoadingSkin&) = delete;
    LoadingSkin& operator=(const LoadingSkin&) = delete;

    corvel::testing::SkinFixture fixture;
    corvel::testing::TestResources resources;
    // These record each draw with its text and clip. The caption uses font1 left of the split and
    // font0 right of it.
    FixedAdvanceFont* font0 = nullptr;
    FixedAdvanceFont* font1 = nullptr;
    std::map<std::string, std::shared_ptr<Tulo::Image>> pictures;
    FakeClock clock;
};

std::string element(const std::string& attributes, const std::string& entries)
{
    // The caption runs from x 100 to 300, so a load progress of 0.6 alone would put the split at
    // 100 + 0.6 * 200 = 220.
    return "<HiddenArtLoading " + attributes + "><loading_progress_text position=\"100;200\" x_max=\"300\"/>" +
           entries + "</HiddenArtLoading>";
}

// One entry of each kind: a fade with its own times that stays at the end, a wipe without an
// appear time, and one that plays while loading. The last two take their missing times from the
// minimum loading time. The reference picture depends on these values too.
const std::string three_entries =
    R"(<animation0 position="10;10" level="1" start_time="0" appear_type="by_alpha" appear_time="1" play_time="1" alpha_dec_time="1" hide_at_end="false" num_rows="2"/>)"
    R"(<animation1 position="60;40" level="0" start_time="0" appear_type="left_to_right" play_time="0"/>)"
    R"(<animation2 position="10;80" level="0" start_time="1" appear_type="by_alpha" play_time_type="play_while_loading"/>)";

std::uint32_t pixel(Tulo::MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetWidth() + x];
}

std::shared_ptr<Tulo::MemoryImage> draw_at(HiddenArtLoading& picture, FakeClock& clock, std::uint64_t ms)
{
    // The canvas starts white, so black pixels found later were painted by the picture itself. The
    // clock is moved before the draw, so the draw sees the requested time.
    auto canvas = kovra::testing::solid_image(320, 240, 0xFFFFFFFF);
    clock.ms = ms;
    Tulo::Graphics g(canvas.get());
    picture.draw(g);
    return canvas;
}

TEST(HiddenArtLoading, NoEntriesFinishesAtTheFirstProgress)
{
    LoadingSkin skin(element("", ""));
    HiddenArtLoading picture("menu/HiddenArtLoading", skin.clock);
    EXPECT_EQ(picture.all_animations_one_cycle_done_time(), 0.0f);
    // The flag changes in set_progress, so even a picture with nothing to play is unfinished until
    // the first call.
    EXPECT_FALSE(picture.is_finished());
    // With a minimum time of 0 the elapsed time is already enough, although only a quarter is
    // loaded. The caption then shows the load progress, 25%.
    picture.set_progress(0.25f);
    EXPECT_TRUE(picture.is_finished());
    const auto canvas = draw_at(picture, skin.clock, 0);
    EXPECT_EQ(pixel(*canvas, 319, 239), 0xFF000000u);  // black over the configured size
    ASSERT_FALSE(skin.font0->draws.empty());
    EXPECT_EQ(skin.font0->draws.front().text, u"Loading");
    EXPECT_EQ(skin.font0->draws.back().text, u"25%");
}

TEST(HiddenArtLoading, ReadsTheEntriesAndFitsThemToTheMinimumTime)
{
    LoadingSkin skin(element(R"(loading_time_min="4")", three_entries));
    kovra::testing::LogCapture log;
    HiddenArtLoading picture("menu/HiddenArtLoading", skin.clock);
    const auto& entries = picture.animations();
    ASSERT_EQ(entries.size(), 3u);
    // Entry 0 has the higher level but keeps index 0: the list follows the skin's numbering, not
    // the drawing order.
    EXPECT_EQ(entries[0].appear_type, 1);
    EXPECT_EQ(entries[0].spot->frame_count(), 2);
    EXPECT_FALSE(entries[0].hide_at_end);
    EXPECT_EQ(entries[1].appear_type, 2);
    // The wipe starts at 0, so it gets 4 - 0 = 4 seconds.
    EXPECT_EQ(entries[1].appear_time, 4.0f);  // the wipe lasts until the minimum time
    EXPECT_EQ(entries[2].play_time_type, 1);
    // It starts at 1 and has no appear time, which leaves 4 - 1 = 3 seconds.
    EXPECT_EQ(entries[2].play_time, 3.0f);  // plays while loading
    EXPECT_TRUE(picture.has_left_to_right());
    // Entries 1 and 2 both end at 4, later than entry 0. That equals the minimum time, so nothing
    // is reported.
    EXPECT_EQ(picture.all_animations_one_cycle_done_time(), 4.0f);
    EXPECT_EQ(log.count("EXPECT"), 0) << log.text();
}

TEST(HiddenArtLoading, MinimumTimeDefaultsToTheAnimationsEndAndShortOnesAreReported)
{
    const std::string entry =
        R"(<animation0 position="0;0" level="0" start_time="0.5" appear_type="by_alpha" appear_time="1" play_time="2"/>)";
    {
        // The inner scope destroys this skin before the next is made; its destructor clears the
        // shared image loader.
        LoadingSkin skin(element("", entry));
        HiddenArtLoading picture("menu/HiddenArtLoading", skin.clock);
        // Start 0.5, appear 1 and play 2 add up to 3.5, with no fade-out time given.
        EXPECT_EQ(picture.loading_time_min(), 3.5f);
        // One millisecond short is not finished, even with everything loaded; exactly 3500 is, so
        // the limit is inclusive.
        skin.clock.ms = 3499;
        picture.set_progress(1.0f);
        EXPECT_FALSE(picture.is_finished());
        skin.clock.ms = 3500;
        picture.set_progress(1.0f);
        EXPECT_TRUE(picture.is_finished());
    }
    LoadingSkin skin(element(R"(loading_time_min="1")", entry));
    kovra::testing::LogCapture log;
    const HiddenArtLoading picture("menu/HiddenArtLoading", skin.clock);
    // The configured 1 second is less than the animation's 3.5, which is reported once.
    EXPECT_EQ(log.expectations("m_loading_time_min >= all_animations_one_cycle_done_time()"), 1);
}

TEST(HiddenArtLoading, ShownPercentIsTheSmallerOfTimeAndLoadProgress)
{
    // Against the 4 second minimum the time fractions are 0.25, 0.75, 1 and 2. The smaller of time
    // and load is shown: 0.25 beats 0.9, 0.5 beats 0.75, and at twice the minimum the load of 0.75
    // decides.
    const struct {
        std::uint64_t ms;
        float load;
        const char16_t* shown;
    } cases[] = {{1000, 0.9f, u"25%"}, {3000, 0.5f, u"50%"}, {4000, 1.0f, u"100%"}, {8000, 0.75f, u"75%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        // A new skin for each case gives fonts with empty draw records, so the last draw belongs
        // to this case.
        LoadingSkin skin(element(R"(loading_time_min="4")", ""));
        HiddenArtLoading picture("menu/HiddenArtLoading", skin.clock);
        skin.clock.ms = c.ms;
        picture.set_progress(c.load);
        (void)draw_at(picture, skin.clock, c.ms);
        ASSERT_FALSE(skin.font1->draws.empty());
        EXPECT_EQ(skin.font1->draws.back().text, c.shown);
    }
}

TEST(HiddenArtLoading, EntriesWithoutArtOrWithoutAppearTimeAreSafe)
{
    // Entry 3 has no picture: left out. Entry 2 fades in over no time: shown at once.
    const std::string entries =
        R"(<animation0 position="0;0" level="0" start_time="0" appear_type="by_alpha" appear_time="0" play_time="5" hide_at_end="false"/>)"
        R"(<animation1 position="0;0" level="0" start_time="9"/>)"
        R"(<animation2 position="40;0" level="0" start_time="0" appear_type="by_alpha" appear_time="0" play_time="1" hide_at_end="false"/>)"
        R"(<animation3 position="80;0" level="0" start_time="0"/>)";
    LoadingSkin skin(element(R"(loading_time_min="9")", entries));
    // Must precede the construction, which loads the art. Entry 1 now lacks its picture, and entry
    // 3 never had one.
    skin.pictures.erase("data/Gui/Screens/Loading/animation1");
    kovra::testing::LogCapture log;
    HiddenArtLoading picture("menu/HiddenArtLoading", skin.clock);
    // Two of the four entries remain, with one report for each one left out. The gap at 1 does not
    // stop the reading, since entry 2 is kept.
    EXPECT_EQ(picture.animations().size(), 2u);
    EXPECT_EQ(log.expectations("image"), 2);
    const auto canvas = draw_at(picture, skin.clock, 2000);
    // This pixel belongs to entry 2 alone, as entry 0 ends at x 15. Its play time ended at 1 s,
    // but hide_at_end is false, so it is still shown at 2 s. The blue may be one below full.
    EXPECT_GE(pixel(*canvas, 41, 1) & 0xFF, 0xFEu);  // blue, tinted white
    EXPECT_EQ(pixel(*canvas, 41, 1) & 0xFFFF00, 0u);
}

TEST(HiddenArtLoading, ATextElementIsArtAsLargeAsTheText)
{
    LoadingSkin skin(element("", R"(<animation0 position="5;5" level="0" start_time="0"/>)"),
                     "<HiddenArtLoading><animation0>Hello</animation0></HiddenArtLoading>");
    // Registered before the picture is constructed, because the text is measured and drawn into
    // its art there.
    skin.resources.add_font("menu/HiddenArtLoading/animation0/font", std::make_unique<FixedAdvanceFont>(10, 20));
    const HiddenArtLoading picture("menu/HiddenArtLoading", skin.clock);
    ASSERT_EQ(picture.animations().size(), 1u);
    const Tulo::Image* art = picture.animations()[0].spot->image();
    ASSERT_NE(art, nullptr);
    // Five letters of 10 pixels each give 50. The loader also has a 16 x 16 picture for
    // animation0, so this size shows that the text takes precedence.
    EXPECT_EQ(art->GetWidth(), 50);
    EXPECT_EQ(art->GetHeight(), 20);
}

TEST(HiddenArtLoading, PictureMatchesTheReference)
{
    LoadingSkin skin(element(R"(loading_time_min="4")", three_entries));
    HiddenArtLoading picture("menu/HiddenArtLoading", skin.clock);
    (void)draw_at(picture, skin.clock, 0);
    skin.clock.ms = 1500;
    // The load is ahead of the time, 1.5 / 4 = 0.375.
    picture.set_progress(0.6f);
    // At 1.5 s: entry 0 plays, entry 1 is wiped in up to x 150, entry 2 plays while loading.
    const auto canvas = draw_at(picture, skin.clock, 1500);
    EXPECT_EQ(pixel(*canvas, 300, 230), 0xFF000000u);
    // Both samples are in the wiped entry's rows, one just left of the edge and one just right of
    // it.
    EXPECT_NE(pixel(*canvas, 149, 41), 0xFF000000u);
    EXPECT_EQ(pixel(*canvas, 151, 41), 0xFF000000u);
    // The caption's split follows the wipe, not the load progress (which would put it at 220).
    ASSERT_FALSE(skin.font1->draws.empty());
    // The two clips meet at x 150, so the caption has neither a gap nor an overlap there.
    EXPECT_EQ(skin.font1->draws.back().clip.width, 150);
    EXPECT_EQ(skin.font0->draws.back().clip.x, 150);

    // Compared last: the checks above still catch a wrong wipe or split if the reference was
    // regenerated from a faulty picture.
    kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/screens/tests/reference",
                                     "hidden_art_loading.png", canvas);
}

}  // namespace
}  // namespace kovra::game::gui
