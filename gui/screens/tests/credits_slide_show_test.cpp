/*
 * Runs the credits slide show on a small skin with one plain colour per slide, so that one canvas
 * pixel tells which slide is visible and how far it has faded in. Time advances only through
 * update, and the tests compare the reported alpha and indices with what is drawn.
 */
#include "gui/screens/credits_slide_show.h"

#include "gui/lib/image_cache.h"
#include "gui/testing/test_images.h"
#include "base/testing/log_capture.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/test_resources.h"
#include "framework/image/graphics.h"

#include <gtest/gtest.h>

#include <map>

namespace kovra::game::gui {
namespace {

const char* const credits_skin =
    R"(<menu><credits slide_time="2" alpha_inc_time="1" images_dir="data/credits">)"
    R"(<image position="0;0"/><text position="0;10" dimensions="40;10"/></credits></menu>)";

// The skin above (or another) with slide pictures of one colour each, 4 x 4.
class CreditsSkin {
public:
    // At most three slides, since there are three colours to index.
    CreditsSkin(int slides, const char* skin = credits_skin)
    {
        resources.add_font("menu/credits/text/font", std::make_unique<corvel::testing::FixedAdvanceFont>());
        corvel::testing::make_skin_with(fixture, resources, skin);
        const std::uint32_t colours[] = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00};
        for (int i = 0; i < slides; ++i)
            pictures["data/credits/slide" + std::to_string(i)] = kovra::testing::solid_image(4, 4, colours[i]);
        // The loader is shared state that captures this object, so the destructor replaces it with
        // an empty one. A copy would leave the loader tied to the original, which is why copying
        // is disabled.
        lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            const auto found = pictures.find(path);
            return found == pictures.end() ? nullptr : found->second;
        });
    }
    ~CreditsSkin() { lib::set_image_loader({}); }
    CreditsSkin(const CreditsSkin&) = delete;
    CreditsSkin& operator=(const CreditsSkin&) = delete;

    corvel::testing::SkinFixture fixture;
    corvel::testing::TestResources resources;
    std::map<std::string, std::shared_ptr<Tulo::Image>> pictures;
};

std::uint32_t drawn_pixel(CreditsSlideShow& show)
{
    auto canvas = kovra::testing::solid_image(40, 20, 0xFF000000);
    Tulo::Graphics g(canvas.get());
    show.draw(g);
    // The first pixel lies inside the slide, which the skin puts at 0;0.
    return canvas->GetBits()[0];
}

TEST(CreditsSlideShow, EmptyWithoutSlideTimeOrFirstPicture)
{
    const struct {
        const char* name;
        int slides;
        const char* skin;
    } cases[] = {
        {"no slide_time", 2, R"(<menu><credits images_dir="data/credits"/></menu>)"},
        {"no slide 0", 0, credits_skin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreditsSkin skin(c.slides, c.skin);
        CreditsSlideShow show("menu/credits");
        EXPECT_EQ(show.slide_count(), 0u);
        // Five seconds exceed the two-second slide time, so an empty show is also taken past the
        // point where a slide would change.
        show.update(5);
        EXPECT_EQ(drawn_pixel(show), 0xFF000000u);
    }
}

TEST(CreditsSlideShow, CrossFadesTheSlidesInTurn)
{
    CreditsSkin skin(2);
    CreditsSlideShow show("menu/credits");
    ASSERT_EQ(show.slide_count(), 2u);
    show.update(0.5f);
    // Half of the one-second fade gives 255 * 0.5 = 127.5.
    EXPECT_FLOAT_EQ(show.slide_alpha(), 127.5f);
    EXPECT_NEAR(drawn_pixel(show) >> 16 & 0xFF, 127, 1);  // red half faded in over black
    show.update(1.0f);
    // At 1.5 s the fade alone would give 382.5; the alpha stops at 255.
    EXPECT_FLOAT_EQ(show.slide_alpha(), 255.0f);
    kovra::testing::LogCapture log;
    // The total is now 2.1 s. The 0.1 s beyond the slide time does not show in the new slide's
    // alpha, which starts at exactly 0.
    show.update(0.6f);  // past the slide time: the next slide begins
    EXPECT_EQ(show.current_index(), 1);
    EXPECT_EQ(show.previous_index(), 0);
    EXPECT_FLOAT_EQ(show.slide_alpha(), 0.0f);
    EXPECT_EQ(log.count("EXPECT"), 0);
    EXPECT_NEAR(drawn_pixel(show) >> 16 & 0xFF, 255, 1);  // the previous slide still fully shown
    // Three more seconds allow one further change, from slide 1 back to slide 0.
    for (int i = 0; i < 3; ++i)
        show.update(1.0f);
    EXPECT_EQ(show.current_index(), 0);  // wrapped around
}

TEST(CreditsSlideShow, OneSlideFadesInAgainAtEveryChange)
{
    CreditsSkin skin(1);
    CreditsSlideShow show("menu/credits");
    // The alpha is 0 after the third second, so the change comes on the step that passes 2 s, not
    // on the one that reaches it. A change at exactly 2 s would have left the slide fully faded in
    // by now.
    for (int i = 0; i < 3; ++i)
        show.update(1.0f);
    EXPECT_EQ(show.current_index(), 0);
    EXPECT_EQ(show.previous_index(), 0);
    EXPECT_FLOAT_EQ(show.slide_alpha(), 0.0f);
}

}  // namespace
}  // namespace kovra::game::gui
