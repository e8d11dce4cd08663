#include "gui/view/lighting.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "framework/image/graphics.h"
#include "framework/surface/dd_image.h"
#include "gui/lib/image_cache.h"
#include "gui/tools/headless_screen.h"
#include "gui/testing/test_images.h"
#include "gui/view/darkening.h"
#include "gui/view/lighting_image_ops.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/light_source_presentation_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace kovra::game::gui {
namespace {

using logic::testing::LevelGame;

constexpr int kW = 8, kH = 6;  // the desktop

std::uint32_t pixel(const Tulo::MemoryImage& image, int x, int y)
{
    return const_cast<Tulo::MemoryImage&>(image).GetBits()[y * image.GetWidth() + x];
}
int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
std::vector<std::uint32_t> all_pixels(Tulo::MemoryImage& image)
{
    const std::uint32_t* bits = image.GetBits();
    return {bits, bits + static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight())};
}
// A desktop-sized picture whose channels all differ from pixel to pixel (some near white).
std::shared_ptr<Tulo::MemoryImage> uneven_image(std::uint32_t alpha, int step)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kW * kH));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto k = static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(step);
        pixels[i] = alpha << 24 | (k * 37 % 256) << 16 | (k * 53 % 256) << 8 | (k * 71 % 256);
    }
    return kovra::testing::image_of(kW, kH, pixels);
}
int alpha(std::uint32_t p) { return static_cast<int>(p >> 24); }

// Pictures by path, as the skin would load them.
class Pictures {
public:
    Pictures()
    {
        lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            const auto it = images.find(path);
            return it == images.end() ? nullptr : it->second;
        });
    }
    ~Pictures() { lib::set_image_loader(nullptr); }
    std::map<std::string, std::shared_ptr<Tulo::Image>> images;
};

class Host final : public LightingHost {
public:
    logic::Game* game() const override { return level ? &level->game : nullptr; }
    math::Dimensions2i dimensions() const override { return {kW, kH}; }
    math::Point2i mouse_position() const override { return mouse; }
    bool is_acceleration_3d() const override { return acceleration; }
    Tulo::DDInterface* display() const override { return shown_on; }
    lib::ImageCache& visuals_images() override { return visuals; }
    corvel::Control* control() override { return nullptr; }
    std::optional<LightFrame> light_frame(const logic::MaterialObj&) const override { return frame; }

    LevelGame* level = nullptr;
    math::Point2i mouse{0, 0};
    bool acceleration = true;
    Tulo::DDInterface* shown_on = nullptr;
    lib::ImageCache visuals;
    LightFrame frame{0, 1.0f};
};

class LightingTest : public ::testing::Test {
protected:
    LightingTest()
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
        // The veil: black at alpha 200; the level's light map: dark grey (16) everywhere.
        pictures.images["data//Gui//Images//darkening_software"] = kovra::testing::solid_image(kW, kH, 0xC8000000u);
        pictures.images["level.png"] = kovra::testing::solid_image(kW, kH, 0xFF101010u);
        // A 2 x 2 light of grey 32, and the lamp that carries it with its fire at (1, 1).
        pictures.images["Data/gui/lightings/glow.png"] = kovra::testing::solid_image(2, 2, 0xFF202020u);
        host.level = &level;
        host.shown_on = display.display();
        level.start();
        auto& lamp = level.presentation("p_lamp");
        lamp.light_source = std::make_shared<logic::presentation_data::LightSource>();
        lamp.light_source->presentation_id = BasicStrDup<char>(std::string("ls"));
        lamp.light_source->fire_point = {1.0f, 1.0f};
        lamp.light_source->turn_off_available = true;
        auto light = std::make_shared<logic::LightSourcePresentationData>();
        light->id = BasicStrDup<char>(std::string("ls"));
        light->lighting_image_default = "glow.png";
        light->lighting_default_center_pos = {3.0f, 2.0f};
        light->light_source_animations.resize(1);
        light->light_source_animations[0].junction_point = {1.0f, 1.0f};
        level.creator.manager->data()->light_source_presentations[light->id] = light;
        auto data = std::make_shared<logic::StaticObjData>();
        data->name = BasicStrDup<char>(std::string("lamp"));
        data->states.push_back({BasicStrDup<char>(std::string("p_lamp")), {}});
        level.register_data(data);
        lamp_obj = std::make_shared<logic::StaticObj>();
        lamp_obj->set_name(data->name);
        level.game.add_obj(lamp_obj);
        // The fixture's shape maps image points to the level unchanged: the light's centre is the
        // fire point plus (centre - junction), (3, 2); its corner (3 - 1, 2 - 1).
    }
    ~LightingTest() override { Lighting::set_lighting_shown(true); }

    // One frame drawn onto a white screen; the lighting image it laid over (the screen when none).
    Tulo::MemoryImage& frame(Lighting& lighting)
    {
        Tulo::Graphics g(&display.frame());
        g.SetColor(Tulo::Color(255, 255, 255));
        g.FillRect(0, 0, demo::HeadlessScreen::width, demo::HeadlessScreen::height);
        lighting.draw(&g);
        return lighting.drawn_image() ? *dynamic_cast<Tulo::MemoryImage*>(lighting.drawn_image()) : display.frame();
    }
    // The screen's pixel after the last frame.
    std::uint32_t screen_pixel(int x, int y) { return display.pixels()[static_cast<std::size_t>(y) * demo::HeadlessScreen::width + x]; }

    // The lighting images are the display's surfaces: with it, they blend as the game's do.
    demo::HeadlessScreen display{false};
    Pictures pictures;
    LevelGame level;
    Host host;
    std::shared_ptr<logic::StaticObj> lamp_obj;
};

TEST_F(LightingTest, ALightIsAddedOnceInWhitePerWholeIntensityAndTheRestInGrey)
{
    const struct {
        float intensity;
        int added;  // to the light map's red under the light (grey 32)
    } cases[] = {
        {0.0f, 0},                 // adds nothing
        {0.5f, 16},                // grey 127: 32 * 127 / 255
        {1.0f, 32},                // once in white
        {2.5f, 32 + 32 + 16},      // twice in white, once in grey 127
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        host.frame.lighting_factor = c.intensity;
        Lighting lighting(host);
        lighting.load_level_lighting("level.png");
        lamp_obj->lit = true;
        lighting.on_init_game_objs();
        ASSERT_EQ(lighting.light_source_count(), 1u);
        Tulo::MemoryImage& map = frame(lighting);
        ASSERT_NE(lighting.drawn_image(), nullptr);
        const int dark = red(pixel(map, 4, 2));  // beside the light: the level's map
        EXPECT_NEAR(dark, 16, 1);
        EXPECT_EQ(red(pixel(map, 1, 1)), dark);
        // Each add of the display's surfaces may lose a little to rounding.
        EXPECT_NEAR(red(pixel(map, 2, 1)), dark + c.added, 3);
        EXPECT_NEAR(red(pixel(map, 3, 2)), dark + c.added, 3);
        // Multiplied over the white screen: the screen takes the map's colour.
        EXPECT_NEAR(red(screen_pixel(3, 2)), dark + c.added, 4);
        EXPECT_NEAR(red(screen_pixel(5, 4)), dark, 2);
        EXPECT_EQ(red(screen_pixel(kW, 0)), 255);  // beyond the desktop
    }
}

TEST_F(LightingTest, ASwitchedOffLightOrAMissingLightSourceLightsNothing)
{
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    lighting.on_init_game_objs();
    const int dark = red(pixel(frame(lighting), 4, 2));
    EXPECT_NEAR(red(pixel(frame(lighting), 3, 2)), dark, 1);  // off
    lamp_obj->lit = true;
    level.creator.manager->data()->light_source_presentations.clear();
    lighting.on_light_source_changed(lamp_obj);
    EXPECT_EQ(lighting.light_source_count(), 1u);  // known already
    EXPECT_TRUE(lighting.is_dirty());
    EXPECT_NEAR(red(pixel(frame(lighting), 3, 2)), dark, 1);  // no light-source data: skipped
}

TEST_F(LightingTest, SoftwareModeClearsTheVeilUnderBrightLightPixelsOnly)
{
    // Light pixels of red + green + blue 89 (mean 29) and 90 (mean 30, the threshold).
    pictures.images["Data/gui/lightings/glow.png"] = kovra::testing::image_of(2, 2, {0xFF1E1E1Du, 0xFF1E1E1Eu, 0xFF000000u, 0xFFFFFFFFu});
    host.acceleration = false;
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    lamp_obj->lit = true;
    lighting.on_init_game_objs();
    Tulo::MemoryImage& veil = frame(lighting);
    EXPECT_TRUE(lighting.is_software());
    EXPECT_EQ(pixel(veil, 2, 1), 0xC8000000u);  // mean 29: stays
    EXPECT_EQ(alpha(pixel(veil, 3, 1)), 0);      // mean 30: clear
    EXPECT_EQ(alpha(pixel(veil, 2, 2)), 200);
    EXPECT_EQ(alpha(pixel(veil, 3, 2)), 0);
    EXPECT_EQ(pixel(veil, 5, 4), 0xC8000000u);  // elsewhere the veil as it is
    // Drawn in the normal mode: the white screen darkened by the veil, clear under the light.
    EXPECT_LT(red(screen_pixel(5, 4)), 100);
    EXPECT_EQ(red(screen_pixel(3, 1)), 255);
}

TEST_F(LightingTest, ADarkeningBelowOneIsLaidOnWithItsInverseAndLightsOnlyWhileAlive)
{
    // No level light map: the rain's darkening of grey 64 at intensity 0.5 is the first image laid
    // on, then its inverse at alpha 127: D + (1 - L) (1 - D) per channel.
    pictures.images["rain.png"] = kovra::testing::solid_image(kW, kH, 0xFF404040u);
    Lighting lighting(host);
    auto darkening = std::make_shared<lighting::Darkening>("rain.png");
    darkening->set_intensity(0.5f);
    lighting.add_darkening(darkening);
    EXPECT_TRUE(lighting.has_lighting());
    const int expected = static_cast<int>(255 * (64.0 / 255.0 + 0.5 * (1.0 - 64.0 / 255.0)));
    EXPECT_NEAR(red(pixel(frame(lighting), 0, 0)), expected, 2);
    EXPECT_FALSE(darkening->changed());
    EXPECT_TRUE(lib::has_image(host.visuals, "rain.png-invert"));  // built once, kept in the desktop's cache

    // At 0 it does not light; once its owner lets it go it is dropped and nothing is drawn.
    darkening->set_intensity(0.0f);
    EXPECT_FALSE(lighting.has_lighting());
    darkening->set_intensity(1.0f);
    darkening.reset();
    (void)frame(lighting);
    EXPECT_EQ(lighting.drawn_image(), nullptr);

    Lighting never(host);
    never.add_darkening(std::make_shared<lighting::Darkening>("rain.png"));  // dead at once
    (void)frame(never);
    EXPECT_EQ(never.lighting_image(), nullptr);  // never calculated
}

TEST_F(LightingTest, RecalculatesOnlyWhenSomethingChanged)
{
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    lamp_obj->lit = true;
    lighting.on_init_game_objs();
    (void)frame(lighting);
    EXPECT_FALSE(lighting.is_dirty());
    EXPECT_FALSE(lighting.is_software());

    // Changing the map's pixels behind the lighting's back shows only after a recalculation.
    Tulo::MemoryImage& map = *lighting.lighting_image();
    map.GetBits()[0] = 0xFF777777u;
    map.MarkBitsChanged();
    EXPECT_EQ(pixel(frame(lighting), 0, 0), 0xFF777777u);  // nothing changed: kept
    // The light breathes: laid again where it shines (its corner at (2, 1)), nowhere else.
    map.GetBits()[kW + 2] = 0xFF777777u;
    map.MarkBitsChanged();
    host.frame.lighting_factor = 2.0f;
    EXPECT_NEAR(red(pixel(frame(lighting), 2, 1)), 16 + 32 + 32, 3);
    EXPECT_EQ(pixel(frame(lighting), 0, 0), 0xFF777777u);
    host.acceleration = false;                              // the mode switched
    (void)frame(lighting);
    EXPECT_TRUE(lighting.is_software());
    EXPECT_EQ(pixel(*lighting.lighting_image(), 0, 0), 0xC8000000u);

    lighting.remove_light_spot({50, 50});  // not there: only marks the lighting dirty
    EXPECT_TRUE(lighting.is_dirty());
}

TEST_F(LightingTest, ADarkeningThatMovesWithinOneStepOfItsEffectLeavesTheLightingAsItIs)
{
    // Intensity 0.62 lays the inverse at alpha 96 (grey 255): 0.6201 lays the same; 0.7 (alpha 76)
    // does not, nor does 1.49 (grey 171 alone), which 1.4901 lays again.
    pictures.images["rain.png"] = kovra::testing::solid_image(kW, kH, 0xFF404040u);
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    auto darkening = std::make_shared<lighting::Darkening>("rain.png");
    darkening->set_intensity(0.62f);
    lighting.add_darkening(darkening);
    (void)frame(lighting);
    Tulo::MemoryImage& map = *lighting.lighting_image();
    const struct {
        float intensity;
        bool rebuilt;
    } cases[] = {{0.6201f, false}, {0.7f, true}, {0.7f, false}, {1.49f, true}, {1.4901f, false}, {0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        map.GetBits()[0] = 0xFF777777u;  // shows whether the lighting was laid again
        map.MarkBitsChanged();
        darkening->set_intensity(c.intensity);
        (void)frame(lighting);
        EXPECT_EQ(pixel(map, 0, 0) != 0xFF777777u, c.rebuilt);
    }
}

TEST_F(LightingTest, SoftwareModeTakesADarkeningsChangeSoTheLightingIsNotRebuiltEveryFrame)
{
    pictures.images["rain.png"] = kovra::testing::solid_image(kW, kH, 0xFF404040u);
    host.acceleration = false;
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    auto darkening = std::make_shared<lighting::Darkening>("rain.png");
    lighting.add_darkening(darkening);
    (void)frame(lighting);
    EXPECT_FALSE(darkening->changed());
    Tulo::MemoryImage& veil = *lighting.lighting_image();
    veil.GetBits()[0] = 0xFF777777u;
    veil.MarkBitsChanged();
    EXPECT_EQ(pixel(frame(lighting), 0, 0), 0xFF777777u);  // nothing changed: kept
}

TEST_F(LightingTest, TheTorchFollowsTheMouseOfAPlayerWhoOwnsItAndHidesInPause)
{
    pictures.images["Data/gui//images//LightSource"] = kovra::testing::solid_image(2, 2, 0xFF808080u);
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    host.mouse = {5, 3};
    (void)frame(lighting);
    EXPECT_FALSE(lighting.torch_laid());  // no torch yet
    const std::vector<std::uint32_t> alone(lighting.lighting_image()->GetBits(), lighting.lighting_image()->GetBits() + kW * kH);

    level.creator.campaign.add_item(0, BasicStrDup<char>(std::string("torch")));
    Tulo::MemoryImage& lit = frame(lighting);
    EXPECT_TRUE(lighting.torch_laid());
    EXPECT_NEAR(red(pixel(lit, 4, 2)), 16 + 128, 4);
    EXPECT_NEAR(red(pixel(lit, 5, 3)), 16 + 128, 4);
    EXPECT_NEAR(red(pixel(lit, 3, 2)), 16, 2);
    host.mouse = {1, 1};
    Tulo::MemoryImage& moved = frame(lighting);
    EXPECT_NEAR(red(pixel(moved, 4, 2)), 16, 2);  // restored from the static image
    EXPECT_NEAR(red(pixel(moved, 0, 0)), 16 + 128, 4);

    level.game.pause();
    Tulo::MemoryImage& paused = frame(lighting);
    EXPECT_FALSE(lighting.torch_laid());
    EXPECT_EQ(std::vector<std::uint32_t>(paused.GetBits(), paused.GetBits() + kW * kH), alone);  // the lighting alone
    level.game.resume();
}

TEST_F(LightingTest, ABreathingLightAndAMovingTorchLeaveWhatAWholeRebuildWould)
{
    // Only where the lamp or the torch changed is laid again; every pixel must still be the one
    // a lighting built afresh shows, in both modes.
    pictures.images["Data/gui//images//LightSource"] = kovra::testing::solid_image(2, 2, 0xFF808080u);
    level.creator.campaign.add_item(0, BasicStrDup<char>(std::string("torch")));
    lamp_obj->lit = true;
    const auto pixels_of = [](Tulo::MemoryImage& image) {
        const std::uint32_t* bits = image.GetBits();
        return std::vector<std::uint32_t>(bits, bits + kW * kH);
    };
    const struct { float factor; math::Point2i mouse; } steps[] = {
        {1.0f, {5, 3}}, {1.5f, {5, 3}}, {1.5f, {1, 1}}, {0.5f, {3, 2}}, {2.0f, {7, 5}}, {2.0f, {0, 0}},
    };
    for (const bool accelerated : {true, false}) {
        host.acceleration = accelerated;
        Lighting lighting(host);
        lighting.load_level_lighting("level.png");
        lighting.on_init_game_objs();
        lighting.add_light_spot({6, 4});
        for (const auto& step : steps) {
            SCOPED_TRACE(::testing::Message() << (accelerated ? "hardware" : "software") << " factor " << step.factor
                                            << " mouse " << step.mouse.x() << ',' << step.mouse.y());
            host.frame.lighting_factor = step.factor;
            host.mouse = step.mouse;
            const auto kept = pixels_of(frame(lighting));
            Lighting afresh(host);
            afresh.load_level_lighting("level.png");
            afresh.on_init_game_objs();
            afresh.add_light_spot({6, 4});
            EXPECT_EQ(kept, pixels_of(frame(afresh)));
        }
    }
}

TEST_F(LightingTest, TwoLampsThatBreatheAtOnceLeaveWhatAWholeRebuildWould)
{
    // Each lamp that changed is laid again over its own patch: two lamps apart, then a third
    // whose patch overlaps the first's; every pixel must be the one a lighting built afresh shows.
    for (const math::Point2f fire : {math::Point2f{5.0f, 3.0f}, math::Point2f{2.0f, 2.0f}}) {
        const std::string name = "lamp at " + std::to_string(fire.x());
        auto& second = level.presentation(("p_" + name).c_str());
        second.light_source = std::make_shared<logic::presentation_data::LightSource>(*level.presentation("p_lamp").light_source);
        second.light_source->fire_point = fire;
        auto data = std::make_shared<logic::StaticObjData>();
        data->name = BasicStrDup<char>(name);
        data->states.push_back({BasicStrDup<char>("p_" + name), {}});
        level.register_data(data);
        auto obj = std::make_shared<logic::StaticObj>();
        obj->set_name(data->name);
        level.game.add_obj(obj);
        obj->lit = true;
        lamp_obj->lit = true;
        Lighting lighting(host);
        lighting.load_level_lighting("level.png");
        lighting.on_init_game_objs();
        ASSERT_GE(lighting.light_source_count(), 2u);
        for (const float factor : {1.0f, 1.5f, 0.5f, 2.0f, 0.25f}) {
            SCOPED_TRACE(::testing::Message() << name << " factor " << factor);
            host.frame.lighting_factor = factor;
            const auto kept = all_pixels(frame(lighting));
            Lighting afresh(host);
            afresh.load_level_lighting("level.png");
            afresh.on_init_game_objs();
            EXPECT_EQ(kept, all_pixels(frame(afresh)));
        }
    }
}

TEST_F(LightingTest, ATorchOverADarkeningThatChangesLeavesWhatAWholeRebuildWould)
{
    // The torch is laid into the lighting image and the rain's darkening rebuilds it under the
    // torch: neither a torch laid twice nor one left behind where the mouse was may show.
    pictures.images["Data/gui//images//LightSource"] = kovra::testing::solid_image(2, 2, 0xFF808080u);
    pictures.images["rain.png"] = kovra::testing::solid_image(kW, kH, 0xFF404040u);
    level.creator.campaign.add_item(0, BasicStrDup<char>(std::string("torch")));
    const auto pixels_of = [](Tulo::MemoryImage& image) {
        const std::uint32_t* bits = image.GetBits();
        return std::vector<std::uint32_t>(bits, bits + kW * kH);
    };
    const struct { float intensity; math::Point2i mouse; bool paused; } steps[] = {
        {0.6f, {5, 3}, false}, {0.8f, {5, 3}, false}, {0.8f, {1, 1}, false}, {0.5f, {2, 4}, false},
        {0.5f, {2, 4}, true},  {0.7f, {2, 4}, true},  {0.7f, {6, 2}, false}, {0.0f, {0, 0}, false},
    };
    for (const bool accelerated : {true, false}) {
        host.acceleration = accelerated;
        Lighting lighting(host);
        lighting.load_level_lighting("level.png");
        auto darkening = std::make_shared<lighting::Darkening>("rain.png");
        lighting.add_darkening(darkening);
        darkening->set_intensity(0.3f);
        (void)frame(lighting);
        for (const auto& step : steps) {
            SCOPED_TRACE(::testing::Message() << (accelerated ? "hardware" : "software") << " intensity "
                                            << step.intensity << " mouse " << step.mouse.x() << ',' << step.mouse.y()
                                            << (step.paused ? " paused" : ""));
            if (step.paused)
                level.game.pause();
            darkening->set_intensity(step.intensity);
            host.mouse = step.mouse;
            const auto kept = pixels_of(frame(lighting));
            EXPECT_EQ(lighting.torch_laid(), !step.paused);
            Lighting afresh(host);
            afresh.load_level_lighting("level.png");
            auto same = std::make_shared<lighting::Darkening>("rain.png");
            same->set_intensity(step.intensity);
            afresh.add_darkening(same);
            EXPECT_EQ(kept, pixels_of(frame(afresh)));
            if (step.paused)
                level.game.resume();
        }
    }
}

TEST_F(LightingTest, TheTorchOverTheRainStillToBeLaidIsTheTorchAddedToTheLighting)
{
    // While the rain changes, the lighting is laid only when read, and the torch with it: at the
    // corners, where the torch is cut, and inside, it must add what it adds to the lighting laid.
    const std::vector<std::uint32_t> torch_pixels{0xFF102030u, 0xFF808080u, 0xFF0000F0u, 0xFFF00000u, 0xFFFFFFFFu,
                                                  0xFF00F000u, 0xFF203040u, 0xFF405060u, 0xFF010203u};
    pictures.images["Data/gui//images//LightSource"] = kovra::testing::image_of(3, 3, torch_pixels);
    pictures.images["rain.png"] = uneven_image(0xFF, 5);
    level.creator.campaign.add_item(0, BasicStrDup<char>(std::string("torch")));
    host.acceleration = true;
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    auto darkening = std::make_shared<lighting::Darkening>("rain.png");
    lighting.add_darkening(darkening);
    for (const math::Point2i mouse : {math::Point2i{0, 0}, math::Point2i{kW - 1, kH - 1}, math::Point2i{kW - 1, 0}, math::Point2i{3, 2}}) {
        SCOPED_TRACE(::testing::Message() << "mouse " << mouse.x() << ',' << mouse.y());
        host.mouse = mouse;
        // The lighting alone, the game paused.
        level.game.pause();
        darkening->set_intensity(0.6f);
        const std::vector<std::uint32_t> alone = all_pixels(frame(lighting));
        level.game.resume();
        // The rain changes twice, the torch laid each time over the sum not yet laid.
        darkening->set_intensity(0.5f);
        (void)frame(lighting);
        darkening->set_intensity(0.6f);
        const std::vector<std::uint32_t> lit = all_pixels(frame(lighting));
        ASSERT_TRUE(lighting.torch_laid());
        // The torch added to the lighting laid, as it is added to a picture: the part on it.
        Tulo::DDImage want(host.display());
        want.AssignBits(alone.data(), kW, kH, false);
        const int left = std::max(mouse.x() - 1, 0), top = std::max(mouse.y() - 1, 0);
        const int right = std::min(mouse.x() + 2, kW), bottom = std::min(mouse.y() + 2, kH);
        want.Blit(pictures.images["Data/gui//images//LightSource"].get(), left, top,
                  {left - (mouse.x() - 1), top - (mouse.y() - 1), right - left, bottom - top}, Tulo::Color(255, 255, 255, 255),
                  Tulo::DrawMode::additive);
        EXPECT_NE(all_pixels(want), alone);
        EXPECT_EQ(lit, all_pixels(want));
    }
}

TEST_F(LightingTest, AFirstBuildAndARebuildOfTheSameInputsAgree)
{
    // A new lighting image is clear; a rebuild lays the same pictures over the last build. Both
    // must give the same pixels, whatever is laid first: the level's light map, opaque or partly
    // see-through, or the rain's darkening alone (tinted above intensity 1).
    pictures.images["rain.png"] = uneven_image(0xFF, 1);
    pictures.images["see_through.png"] = uneven_image(0x80, 3);
    const struct {
        const char* level;
        float rain;  // 0: no darkening
    } cases[] = {{"level.png", 0.0f}, {"level.png", 0.5f}, {"see_through.png", 0.7f}, {"", 0.5f}, {"", 1.5f}};
    for (const bool accelerated : {true, false}) {
        host.acceleration = accelerated;
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << (accelerated ? "hardware " : "software ") << c.level << ' ' << c.rain);
            Lighting lighting(host);
            lighting.load_level_lighting(c.level);
            auto darkening = std::make_shared<lighting::Darkening>("rain.png");
            darkening->set_intensity(c.rain);
            if (c.rain != 0.0f)
                lighting.add_darkening(darkening);
            const auto first = all_pixels(frame(lighting));
            lighting.remove_light_spot({-9, -9});  // none there: only rebuilds it
            EXPECT_EQ(all_pixels(frame(lighting)), first);
        }
    }
}

TEST_F(LightingTest, TheRainLaidOverTheKeptRestGivesTheBytesOfTheLightingBuiltInOrder)
{
    // In the rain only the darkening changes from frame to frame: it is laid again over the kept
    // rest of the lighting (the level's light map, the lamp's light, the spot), the torch over it.
    // Every pixel must be the one of the lighting laid whole in its order: the light map, the
    // rain, the lamp (whole times in white, the rest in grey), the spot, the torch. The pictures
    // are uneven and bright pixels saturate.
    pictures.images["level.png"] = uneven_image(0xFF, 1);
    pictures.images["rain.png"] = uneven_image(0xFF, 5);
    pictures.images["Data/gui/lightings/glow.png"] = kovra::testing::image_of(2, 2, {0xFF602040u, 0xFF20A060u, 0xFFFFFFFFu, 0xFF000000u});
    pictures.images["Data/gui//images//LightSource"] = kovra::testing::image_of(2, 2, {0xFF808080u, 0xFF40C020u, 0xFF101010u, 0xFFE0E0E0u});
    level.creator.campaign.add_item(0, BasicStrDup<char>(std::string("torch")));
    lamp_obj->lit = true;
    struct Step {
        float rain, lamp;
        math::Point2i mouse;
        bool paused;
    };
    const auto in_order = [&](const Step& step) {
        Tulo::DDImage image(display.display());
        image.SetSize(kW, kH);
        auto& map = dynamic_cast<Tulo::MemoryImage&>(*pictures.images["level.png"]);
        auto& rain = dynamic_cast<Tulo::MemoryImage&>(*pictures.images["rain.png"]);
        apply_darkening(image, map, &map, 1.0f, true, true);
        apply_darkening(image, rain, dynamic_cast<Tulo::MemoryImage*>(lib::get_image(host.visuals, "rain.png-invert").get()),
                        step.rain, false, true);
        const auto add = [&](const char* name, math::Point2i corner, int grey) {
            image.Blit(pictures.images[name].get(), corner.x(), corner.y(), {0, 0, 2, 2}, Tulo::Color(grey, grey, grey, 255),
                       Tulo::DrawMode::additive);
        };
        for (float a = step.lamp; a > 0.0f; a -= 1.0f)
            add("Data/gui/lightings/glow.png", {2, 1}, a >= 1.0f ? 255 : static_cast<int>(a * 255.0f));
        add("Data/gui//images//LightSource", {5, 3}, 255);  // the spot at (6, 4)
        if (!step.paused)
            add("Data/gui//images//LightSource", {step.mouse.x() - 1, step.mouse.y() - 1}, 255);
        return all_pixels(image);
    };
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    lighting.on_init_game_objs();
    lighting.add_light_spot({6, 4});
    auto darkening = std::make_shared<lighting::Darkening>("rain.png");
    lighting.add_darkening(darkening);
    const Step steps[] = {
        {0.3f, 1.0f, {5, 3}, false},  {0.45f, 1.0f, {5, 3}, false}, {0.45f, 1.0f, {1, 1}, false},
        {0.8f, 2.5f, {1, 1}, false},  {1.4f, 2.5f, {3, 2}, false},  {0.0f, 2.5f, {3, 2}, false},
        {0.6f, 0.5f, {3, 2}, true},   {0.7f, 0.5f, {3, 2}, true},   {0.7f, 0.5f, {0, 0}, false},
        {-0.2f, 1.0f, {7, 5}, false}, {0.2f, 1.0f, {8, 6}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "rain " << step.rain << " lamp " << step.lamp << " mouse " << step.mouse.x() << ','
                                        << step.mouse.y() << (step.paused ? " paused" : ""));
        if (step.paused)
            level.game.pause();
        darkening->set_intensity(step.rain);
        host.frame.lighting_factor = step.lamp;
        host.mouse = step.mouse;
        const auto kept = all_pixels(frame(lighting));
        EXPECT_EQ(lighting.torch_laid(), !step.paused);
        EXPECT_EQ(kept, in_order(step));
        if (step.paused)
            level.game.resume();
    }
}

TEST_F(LightingTest, LightSpotsAndTheDeveloperKey)
{
    pictures.images["Data/gui//images//LightSource"] = kovra::testing::solid_image(2, 2, 0xFF808080u);
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    lighting.add_light_spot({6, 4});
    EXPECT_NEAR(red(pixel(frame(lighting), 5, 3)), 16 + 128, 4);
    lighting.remove_light_spot({6, 4});
    EXPECT_NEAR(red(pixel(frame(lighting), 5, 3)), 16, 2);

    lighting.on_key_press(68, 0);  // without "debug/@cheating": nothing
    EXPECT_TRUE(Lighting::lighting_shown());
    corvel::application_config().set("debug/@cheating", "1");
    (void)corvel::application_config().load_values();
    lighting.on_key_press(68, 0);
    EXPECT_FALSE(Lighting::lighting_shown());
    (void)frame(lighting);
    EXPECT_EQ(lighting.drawn_image(), nullptr);
    lighting.on_key_press(68, 0);
    EXPECT_TRUE(Lighting::lighting_shown());
    corvel::application_config().set("debug/@cheating", "0");
    (void)corvel::application_config().load_values();
}

TEST_F(LightingTest, ImagesOfTheWrongSizeAreReported)
{
    const kovra::testing::LogCapture log;
    pictures.images["level.png"] = kovra::testing::solid_image(kW + 1, kH, 0xFF101010u);
    Lighting lighting(host);
    lighting.load_level_lighting("level.png");
    EXPECT_EQ(log.expectations("m_lighting_original[software]->GetWidth() == m_lighting_original[hardware]->GetWidth()"), 1);
    (void)frame(lighting);
    EXPECT_EQ(log.expectations("!m_lighting_original[hardware] || image_size(*m_lighting_original[hardware]) == "
                               "m_game_desktop.dimensions().vector()"),
              1);
    EXPECT_EQ(log.expectations("image_size(lighting) == image_size(darkening)"), 1);
    ASSERT_NE(lighting.lighting_image(), nullptr);
    EXPECT_EQ(lighting.lighting_image()->GetWidth(), kW);  // made at the desktop's size regardless
}

}  // namespace
}  // namespace kovra::game::gui
