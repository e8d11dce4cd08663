#include "corvel/shell/logo_fader_screen.h"

#include "corvel/screens/corvel_screen_system.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kovra::corvel {
namespace {

std::shared_ptr<Tulo::MemoryImage> plain(int width, int height, const Tulo::Color& color)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(width, height);
    image->ClearToTransparent();
    Tulo::Graphics g(image.get());
    g.SetColor(color);
    g.FillRect(0, 0, width, height);
    return image;
}

class LogoFaderTest : public ::testing::Test {
protected:
    LogoFaderTest() { screen.set_on_finished([this] { ++finished; }); }

    // One update followed by one drawing pass (into nothing: only the timing is looked at).
    void frame()
    {
        screen.on_calculate();
        Tulo::Graphics sink(nullptr);
        screen.on_screen_control_draw(&sink);
    }
    // Offers the event to the screen's controls as the screen system does, children first.
    bool press(const events::Event& event)
    {
        for (Tulo::Widget* child : screen.root_control().widget()->Children()) {
            Control* control = Control::control_of(child);
            if (control && control->accepts(event)) {
                (void)control->handle(event);
                return true;
            }
        }
        return false;
    }

    ScreenSystem system{nullptr, nullptr};
    LogoFaderScreen screen{&system};
    int finished = 0;
};

TEST_F(LogoFaderTest, EachLogoFadesInStaysAndFadesOutInFixedSteps)
{
    screen.add_image_logo(plain(4, 4, Tulo::Color(255, 255, 255)));
    // Fade and show times of 2 s in steps of 0.032 s: 62.5, so 63 drawn updates per state.
    std::vector<std::pair<LogoFaderScreen::State, int>> states;
    for (int i = 0; i < 400 && finished == 0; ++i) {
        const LogoFaderScreen::State before = screen.state();
        frame();
        if (states.empty() || states.back().first != before)
            states.emplace_back(before, 0);
        ++states.back().second;
    }
    const std::vector<std::pair<LogoFaderScreen::State, int>> expect = {
        {LogoFaderScreen::idle, 1},  // the first update starts the fade
        {LogoFaderScreen::fading_in, 62},
        {LogoFaderScreen::showing, 63},
        {LogoFaderScreen::fading_out, 63},
    };
    EXPECT_EQ(states, expect);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(screen.logo_count(), 0u);
    for (int i = 0; i < 5; ++i)
        frame();  // the list is used up: the owner is asked to go on once, not at every update
    EXPECT_EQ(finished, 1);
}

TEST_F(LogoFaderTest, WithoutDrawingTheTimerStandsStill)
{
    screen.add_image_logo(plain(4, 4, Tulo::Color(255, 255, 255)));
    for (int i = 0; i < 10; ++i)
        screen.on_calculate();
    EXPECT_EQ(screen.state(), LogoFaderScreen::fading_in);
    EXPECT_FLOAT_EQ(screen.timer(), 2.0f - 0.032f);  // only the first update counted
}

TEST_F(LogoFaderTest, KeyAndSelectPressesSkipWhileAllowed)
{
    const struct {
        std::unique_ptr<events::Event> event;
        bool skippable;
        bool heard;
        int finished;
    } cases[] = {
        {std::make_unique<KeyPressEvent>(nullptr, 32, false), true, true, 1},
        {std::make_unique<SelectPressEvent>(nullptr), true, true, 1},
        {std::make_unique<KeyPressEvent>(nullptr, 32, false), false, true, 0},  // heard, ignored
        {std::make_unique<SelectReleaseEvent>(nullptr), true, false, 0},
        {std::make_unique<PositionEvent>(nullptr, math::Point2i{3, 4}), true, false, 0},
    };
    for (const auto& c : cases) {
        ScreenSystem own_system{nullptr, nullptr};
        LogoFaderScreen fader(&own_system);
        int done = 0;
        fader.set_on_finished([&] { ++done; });
        fader.add_image_logo(plain(4, 4, Tulo::Color(255, 255, 255)));
        fader.add_image_logo(plain(4, 4, Tulo::Color(0, 0, 255)));
        fader.set_skippable(c.skippable);
        fader.on_calculate();
        bool heard = false;
        for (Tulo::Widget* child : fader.root_control().widget()->Children())
            if (Control* control = Control::control_of(child); control && control->accepts(*c.event)) {
                heard = true;
                EXPECT_FALSE(control->handle(*c.event));  // lets the event go on
            }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(done, c.finished);
        EXPECT_EQ(fader.logo_count(), c.finished ? 0u : 2u);
    }
}

TEST_F(LogoFaderTest, AnEmptyListFinishesAtTheFirstUpdate)
{
    screen.on_calculate();
    screen.on_calculate();
    EXPECT_EQ(finished, 1);
}

// Remembers the alpha of every drawing.
class RecordingLogo : public LogoFaderObject {
public:
    void draw(Tulo::Graphics*, float alpha) override { alphas.push_back(alpha); }
    std::vector<float> alphas;
};

TEST_F(LogoFaderTest, LogosAreDrawnAtTheirFadeAlpha)
{
    screen.set_fade_time(1.0f);
    screen.set_show_time(0.5f);
    screen.set_time_step(0.5f);
    auto logo = std::make_shared<RecordingLogo>();
    screen.add_logo(logo);
    for (int i = 0; i < 6; ++i)
        frame();
    // In, in, shown, out; at alpha 0 nothing is drawn and the series ends.
    EXPECT_EQ(logo->alphas, (std::vector<float>{0.5f, 1.0f, 1.0f, 0.5f}));
    EXPECT_EQ(finished, 1);
}

TEST_F(LogoFaderTest, TheBackgroundAndAShownLogoCoverTheWholeArea)
{
    screen.set_background_color(Tulo::Color(200, 0, 0));
    screen.set_fade_time(0.5f);
    screen.set_time_step(0.5f);
    screen.add_image_logo(plain(2, 2, Tulo::Color(0, 0, 255)));
    Tulo::MemoryImage picture;
    picture.SetSize(screen.width(), screen.height());
    picture.ClearToTransparent();
    Tulo::Graphics g(&picture);
    const auto pixel = [&](int x, int y) { return picture.GetBits()[y * picture.GetWidth() + x] & 0xFFFFFFu; };
    screen.on_screen_control_draw(&g);  // idle: only the background
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{screen.width() - 1, screen.height() - 1}}) {
        EXPECT_NEAR(static_cast<int>(pixel(x, y) >> 16), 200, 2);
        EXPECT_EQ(pixel(x, y) & 0xFFFF, 0u);
    }
    screen.on_calculate();  // faded in at once: the logo is shown whole
    g.Translate(10, 10);    // which the logo does not follow
    screen.on_screen_control_draw(&g);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{screen.width() - 1, screen.height() - 1}}) {
        EXPECT_EQ(pixel(x, y) >> 8, 0u);
        EXPECT_NEAR(static_cast<int>(pixel(x, y) & 0xFF), 255, 2);
    }
}

TEST(FlashLogo, WithoutAMoviePlayerItShowsBlack)
{
    FlashLogoFaderObject logo("logo.swf", 8, 8);
    EXPECT_FALSE(logo.is_playing());
    Tulo::MemoryImage picture;
    picture.SetSize(8, 8);
    Tulo::Graphics g(&picture);
    g.SetColor(Tulo::Color(255, 255, 255));
    g.FillRect(0, 0, 8, 8);
    logo.draw(&g, 0.25f);
    const std::uint32_t pixel = picture.GetBits()[0];
    for (int shift : {0, 8, 16})  // a black cover at three quarters
        EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), 64, 2) << shift;
}

}  // namespace
}  // namespace kovra::corvel
