/*
 * Checks how the credits screen times its slides, draws them and is left, using a small skin and
 * one-colour pictures instead of files. The pictures reach the screen through the loader given to
 * lib::set_image_loader, so CreditsPictures has to be made before the screen. Two tests push the
 * screen and advance it with ticks of the whole system; the drawing test calls the screen's own
 * step and draw without pushing it.
 */
#include "gui/menus/credits_screen.h"

#include "gui/lib/image_cache.h"
#include "gui/session/tests/session_fixture.h"
#include "gui/testing/test_images.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/testing/window_input.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace kovra::game::gui {
namespace {

using testing::SessionFixture;

// Two slides of 0.1 s that fade in over 0.05 s; the screen system ticks 17 ms.
constexpr const char* kCreditsSkin = R"(<menu><credits>
  <ok position="900;700" dimensions="80;30"/>
  <slides slide_time="0.1" alpha_inc_time="0.05" images_dir="data/credits">
    <image position="10;10"/><text position="10;40" dimensions="40;10"/>
  </slides>
</credits></menu>)";

// The background and the slides as pictures of one colour each.
class CreditsPictures {
public:
    CreditsPictures()
    {
        // The lookup compares whole strings, so each key must match the requested path character
        // for character, including the kind of slash.
        pictures["data\\Gui\\Backgrounds\\credits-background"] = kovra::testing::solid_image(64, 64, 0xFF202020);
        pictures["data/credits/slide0"] = kovra::testing::solid_image(4, 4, 0xFFFF0000);
        pictures["data/credits/slide1"] = kovra::testing::solid_image(4, 4, 0xFF0000FF);
        // A path without an entry gives a null picture. Only slide0 and slide1 have entries, in
        // line with the slide count of 2 expected below.
        lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            const auto found = pictures.find(path);
            return found == pictures.end() ? nullptr : found->second;
        });
    }
    // The loader holds a raw pointer to this object, so it must be taken out before the map goes.
    ~CreditsPictures() { lib::set_image_loader({}); }
    // A copy would have a map that the loader does not read, and its destructor would remove the
    // loader while the first object still needs it.
    CreditsPictures(const CreditsPictures&) = delete;
    CreditsPictures& operator=(const CreditsPictures&) = delete;

    std::map<std::string, std::shared_ptr<Tulo::Image>> pictures;
};

TEST(CreditsScreen, EachTickMovesTheSlideShowOnAndTheSlidesChangeInTurn)
{
    CreditsPictures pictures;
    SessionFixture f(kCreditsSkin);
    auto credits = std::make_shared<CreditsScreen>(&f.system);
    ASSERT_EQ(credits->slide_show().slide_count(), 2u);
    f.system.session_controller()->push_screen(credits);
    f.tick();
    // One tick of 0.017 s out of the 0.05 s fade gives 0.017 * 255 / 0.05 = 86.7.
    EXPECT_NEAR(credits->slide_show().slide_alpha(), 0.017f * 255 / 0.05f, 0.01f);
    // The first slide stays 0.1 s: the change comes with the sixth step (0.102 s).
    for (int step = 2; step <= 5; ++step)
        f.tick();
    EXPECT_EQ(credits->slide_show().current_index(), 0);
    f.tick();
    EXPECT_EQ(credits->slide_show().current_index(), 1);
    EXPECT_EQ(credits->slide_show().previous_index(), 0);
}

TEST(CreditsScreen, DrawsTheBackgroundUnderTheSlide)
{
    CreditsPictures pictures;
    SessionFixture f(kCreditsSkin);
    CreditsScreen credits(&f.system);
    // Three steps make 0.051 s, just over the 0.05 s fade and well under the 0.1 s of a slide.
    for (int step = 0; step < 3; ++step)
        credits.on_calculate();  // the first slide has faded in
    auto canvas = kovra::testing::solid_image(64, 64, 0xFF000000);
    Tulo::Graphics g(canvas.get());
    credits.on_screen_control_draw(&g);
    // Within the drawing's rounding of one step per channel.
    const auto near = [](std::uint32_t a, std::uint32_t b) {
        // Compares the four bytes one by one, alpha included. A difference of 2 still passes: 0x20
        // matches 0x22 but not 0x23.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    EXPECT_PRED2(near, canvas->GetBits()[0], 0xFF202020u);
    // Pixel (11, 11) lies inside the 4 by 4 slide placed at (10, 10), while pixel (0, 0) above
    // shows the background alone.
    EXPECT_PRED2(near, canvas->GetBits()[11 * 64 + 11], 0xFFFF0000u);
}

TEST(CreditsScreen, OkOrEscapeLeavesIt)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "ok");
        CreditsPictures pictures;
        SessionFixture f(kCreditsSkin);
        BasicScreen options(&f.system, "");
        f.system.request_push_screen(&options);
        auto credits = std::make_shared<CreditsScreen>(&f.system);
        f.system.session_controller()->push_screen(credits);
        f.tick();
        if (escape) {
            corvel::testing::send_input(f.system, Tulo::InputEvent::press(Tulo::InputKind::key_down, platform::vk_escape));
        } else {
            // The point is 5 pixels inside the button at 900;700.
            corvel::testing::send_click(f.system, 905, 705);
        }
        // The input only asks to leave; the screen is taken off at this tick.
        f.tick();
        EXPECT_EQ(f.system.top_screen(), &options);
    }
}

}  // namespace
}  // namespace kovra::game::gui
