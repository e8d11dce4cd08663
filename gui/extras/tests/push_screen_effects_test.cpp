/*
 * Tests the push effects by running them on a small stage with a chosen time step. An effect is
 * driven in a fixed order: on_start, then step and on_draw for each frame until step returns
 * false, then on_stop; the frames are laid side by side and compared with reference pictures.
 * Other tests read the progress, the amplitude or the brush parameters directly, or check which
 * effect the skins choose. The screen, its skins and its background are made before the effect
 * that uses them, and so outlive it.
 */
#include "gui/extras/brush_push_screen_effect.h"
#include "gui/extras/fader_push_screen_effect.h"
#include "gui/extras/push_screen_effect_factory.h"
#include "gui/extras/wave_push_screen_effect.h"

#include "base/testing/log_capture.h"
#include "corvel/screens/screen_control.h"
#include "corvel/screens/tests/screen_test_fixture.h"
#include "gui/brush/brush_effect.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"
#include "gui/testing/reference_image.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kovra::game::gui {
namespace {

using corvel::testing::ScreenFixture;

// Larger than the 64 x 48 screen, so that a frame also shows the screens below around it.
constexpr int stage_w = 96;
constexpr int stage_h = 72;

// A 64 x 48 screen of horizontal colour bands crossed by dark vertical bars, so that a sideways
// sway of its strips shows.
class BandedScreen : public corvel::BasicScreen {
public:
    using BasicScreen::BasicScreen;
    // The three colours repeat every 18 rows, and the bars stand at x = 4, 16, 28, 40 and 52.
    void on_screen_control_draw(Tulo::Graphics* g) override
    {
        const Tulo::Color bands[] = {{220, 60, 40}, {240, 200, 40}, {60, 160, 220}};
        for (int y = 0; y < dimensions().height(); y += 6) {
            g->SetColor(bands[(y / 6) % 3]);
            g->FillRect(0, y, dimensions().width(), 6);
        }
        g->SetColor(Tulo::Color(20, 20, 60));
        for (int x = 4; x < dimensions().width(); x += 12)
            g->FillRect(x, 0, 3, dimensions().height());
    }
};

constexpr char screens_skin[] = R"(<menu><s dimensions="64;48"/></menu>)";

// The flag is captured by value, so the function stays valid after this call returns; false stands
// for a display without the 3-D device.
PushEffectStage stage(float dt, bool accelerated = true)
{
    return {stage_w, stage_h, dt, [accelerated] { return accelerated; }};
}

// The screens below: a grey checker.
void draw_below(Tulo::Graphics& g)
{
    // The squares cover the whole stage, which also wipes the last frame from a picture that is
    // used again. The one at the corner is 100, its neighbours 150.
    for (int y = 0; y < stage_h; y += 8)
        for (int x = 0; x < stage_w; x += 8) {
            const int v = ((x + y) / 8) % 2 ? 150 : 100;
            g.SetColor(Tulo::Color(v, v, v));
            g.FillRect(x, y, 8, 8);
        }
}

// The frames drawn after each update until the effect ends, side by side; the effect must end
// at the last one.
std::shared_ptr<Tulo::MemoryImage> film(corvel::PushScreenEffect& effect, int frames)
{
    auto picture = std::make_shared<Tulo::MemoryImage>();
    picture->SetSize(stage_w * frames, stage_h);
    Tulo::MemoryImage frame;
    frame.SetSize(stage_w, stage_h);
    effect.on_start();
    for (int i = 0; i < frames; ++i) {
        const bool running = effect.step();
        // True is expected for all but the last frame: with four frames, three times true and then
        // false. The last frame is drawn after that false, so the film includes the finished
        // state.
        EXPECT_EQ(running, i + 1 < frames) << "frame " << i;
        Tulo::Graphics g(&frame);
        draw_below(g);
        effect.on_draw(&g);
        Tulo::Graphics film_g(picture.get());
        film_g.DrawImage(&frame, i * stage_w, 0);
    }
    effect.on_stop();
    return picture;
}

const std::string reference_folder = std::string(KOVRA_GUI_SOURCE_DIR) + "/extras/tests/reference";
const std::filesystem::path built_data = KOVRA_GUI_BUILT_DATA_DIR;

TEST(PushScreenEffects, FrameSequencesMatchTheirReferences)
{
    ScreenFixture f(screens_skin);
    BandedScreen screen(&f.system, "menu/s");
    // Sets the dimming of the screens below: at progress 1 a level of 0.6 gives the veil an alpha
    // of 0.6 x 255 = 153.
    screen.set_shade_alpha(0.6f);

    // A step advances the fade by 0.1 / 0.4 = 0.25, hence the four frames below; strips of 8 rows
    // cut the 48 rows of the screen into six.
    WaveValues wave_values;
    wave_values.fade_time = 0.4f;
    wave_values.segment_height = 8;
    wave_values.wave_speed = 6.0f;
    wave_values.wave_amplitude_max = 12.0f;
    wave_values.wave_stretching = 0.35f;
    WavePushScreenEffect wave(&screen, stage(0.1f), wave_values);
    kovra::testing::expect_reference(reference_folder, "push_effect_wave.png", film(wave, 4));

    // Without the device the strips overlap by a pixel; the wave itself ends at its first update.
    WavePushScreenEffect flat_wave(&screen, stage(0.1f, false), wave_values);
    kovra::testing::expect_reference(reference_folder, "push_effect_wave_unaccelerated.png", film(flat_wave, 1));

    dusk_grove::FaderPushScreenEffect fader(&screen, stage(0.1f), 0.3f);
    kovra::testing::expect_reference(reference_folder, "push_effect_fader.png", film(fader, 3));
}

TEST(PushScreenEffects, ProgressStopsAtOneOnTheStepThatReachesIt)
{
    struct Case {
        const char* name;
        float fade_time;
        float dt;
        int steps;
    };
    // The first case goes to 0.4, 0.8 and then 1, capped from 1.2, on its third step. A fade time
    // of zero or less must end at the first step, even when the time step is zero as well.
    const Case cases[] = {
        {"0.25 s in 0.1 s steps", 0.25f, 0.1f, 3},
        {"exactly four steps", 0.4f, 0.1f, 4},
        {"a step longer than the fade", 0.05f, 0.1f, 1},
        {"no fade time", 0.0f, 0.1f, 1},
        {"a negative fade time", -1.0f, 0.1f, 1},
        {"no time step", 0.0f, 0.0f, 1},
    };
    ScreenFixture f(screens_skin);
    BandedScreen screen(&f.system, "menu/s");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveValues values;
        values.fade_time = c.fade_time;
        values.segment_height = 8;
        values.wave_amplitude_max = 10.0f;
        dusk_grove::FaderPushScreenEffect fader(&screen, stage(c.dt), c.fade_time);
        WavePushScreenEffect wave(&screen, stage(c.dt), values);
        for (corvel::PushScreenEffect* effect : {static_cast<corvel::PushScreenEffect*>(&fader),
                                                 static_cast<corvel::PushScreenEffect*>(&wave)}) {
            effect->on_start();
            // Counting starts at 1 because the step that ends the effect returns false and skips
            // the increment. The limit of 100 keeps an effect that does not end from hanging the
            // test.
            int steps = 1;
            while (effect->step() && steps < 100)
                ++steps;
            EXPECT_EQ(steps, c.steps);
        }
        EXPECT_EQ(fader.progress(), 1.0f);
        EXPECT_EQ(wave.progress(), 1.0f);
        // The sway decays from the progress before each step.
        if (c.steps > 1) {
            // For 0.25 s in three steps of 0.1 s the progress before the last step was 0.8, which
            // leaves (1 - 0.8) x 10 = 2. The condition also keeps a fade time of zero out of the
            // division.
            EXPECT_NEAR(wave.amplitude(), (1.0f - (c.steps - 1) * c.dt / c.fade_time) * 10.0f, 1e-4f);
        }
    }
}

TEST(PushScreenEffects, TheScreensSkinChoosesTheEffect)
{
    constexpr char main_skin[] = R"(<menu>
        <plain dimensions="64;48"/>
        <waving dimensions="64;48"/>
        <odd dimensions="64;48"/>
        <typed dimensions="64;48" type="ask"/>
        <untyped dimensions="64;48" type=""/>
    </menu>)";
    constexpr char second_skin[] = R"(<menu>
        <waving push_screen_effect_type="WavePushScreenEffect"/>
        <odd push_screen_effect_type="SlidePushScreenEffect"/>
        <dialogs><ask push_screen_effect_type="WavePushScreenEffect"/></dialogs>
        <wave_push_screen_effect fade_time="0.5" segment_height="4" wave_speed="3" wave_amplitude_max="8"
                                 wave_stretching="0.2"/>
    </menu>)";
    struct Case {
        const char* path;
        const char* type_path;
        bool wave;
    };
    // The screen "typed" names no effect itself but has the type "ask", so its effect comes from
    // "menu/dialogs/ask". The empty type of "untyped" gives an empty path and so no effect.
    const Case cases[] = {
        {"menu/plain", "menu/plain", false},
        {"menu/waving", "menu/waving", true},
        {"menu/odd", "menu/odd", false},  // reported, shown without an effect
        {"menu/typed", "menu/dialogs/ask", true},
        {"menu/untyped", "", false},
    };
    ScreenFixture f(main_skin, second_skin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        BandedScreen screen(&f.system, c.path);
        EXPECT_EQ(push_effect_type_path(c.path), c.type_path);
        const auto effect = create_push_screen_effect(&screen, c.path);
        // The cast gives null both for no effect and for one of another kind; the check after it
        // tells them apart.
        EXPECT_EQ(dynamic_cast<WavePushScreenEffect*>(effect.get()) != nullptr, c.wave);
        EXPECT_EQ(effect != nullptr, c.wave);
    }
}

// The brush effect reads its brush picture from the data folder's parent, as the program does:
// a folder of the test's own whose "data" leads to the build's, so that the pictures the test
// writes for a look stay its own.
class BuildFolder {
public:
    BuildFolder()
    {
        // m_previous already holds the old folder here, since member initialisers run before this
        // body changes it.
        std::filesystem::create_directory_symlink(built_data, m_folder.path() / "data");
        std::filesystem::current_path(m_folder.path());
    }
    // Leaves the temporary folder before m_folder is destroyed, which happens after this body.
    ~BuildFolder() { std::filesystem::current_path(m_previous); }

private:
    platform::testing::TempDir m_folder;
    std::filesystem::path m_previous = std::filesystem::current_path();
};

// The brush skins of a screen "menu/s": the demo's recorded track over 0.4 s, the image kind and
// the box given.
std::string brush_common_skin(const char* image_type, const char* box = "")
{
    // The track, the time and the box stand below the screen's path, while the image kind, the
    // mesh width and the shift stand in an element directly under the menu. The box is inserted as
    // a child element and may be empty.
    const std::string track = (built_data / "Gui/Effects/BrushPushScreenEffect/brush_data.dat").string();
    return std::string("<menu><s><BrushPushScreenEffect brush_data_fname=\"") + track + "\" time=\"0.4\">" + box +
           "</BrushPushScreenEffect></s><BrushPushScreenEffect image_type=\"" + image_type +
           "\" regular_triangles_mesh_width=\"8\" brush_shift=\"-6;-4\"/></menu>";
}

// The screen's background: a dull green with a lighter frame.
std::shared_ptr<Tulo::MemoryImage> background_picture()
{
    auto picture = std::make_shared<Tulo::MemoryImage>(nullptr);
    picture->SetSize(64, 48);
    // The frame is 4 pixels wide; inside it lies (70, 100, 60), the colour that the test of a bad
    // box looks for.
    Tulo::Graphics g(picture.get());
    g.SetColor(Tulo::Color(120, 160, 110));
    g.FillRect(0, 0, 64, 48);
    g.SetColor(Tulo::Color(70, 100, 60));
    g.FillRect(4, 4, 56, 40);
    return picture;
}

// The frames until the brush has gone its whole track, side by side; how many there were.
std::shared_ptr<Tulo::MemoryImage> brush_film(BrushPushScreenEffect& effect, int& frames)
{
    // Bounds both the loop and the width of the strip. A track of 0.4 s in steps of 0.1 s needs
    // four or five frames, so six leave room.
    constexpr int max_frames = 6;
    auto picture = std::make_shared<Tulo::MemoryImage>();
    picture->SetSize(stage_w * max_frames, stage_h);
    Tulo::MemoryImage frame;
    frame.SetSize(stage_w, stage_h);
    effect.on_start();
    frames = 0;
    bool running = true;
    while (running && frames < max_frames) {
        running = effect.step();
        Tulo::Graphics g(&frame);
        draw_below(g);
        effect.on_draw(&g);
        Tulo::Graphics film_g(picture.get());
        film_g.DrawImage(&frame, frames * stage_w, 0);
        ++frames;
    }
    // Fails when the limit, not the end of the track, stopped the loop.
    EXPECT_FALSE(running);
    effect.on_stop();
    // Copies only the frames that were drawn, so that the compared picture has no blank ones at
    // its end.
    auto drawn = std::make_shared<Tulo::MemoryImage>();
    drawn->SetSize(stage_w * frames, stage_h);
    Tulo::Graphics g(drawn.get());
    g.DrawImage(picture.get(), 0, 0);
    return drawn;
}

TEST(BrushPushScreenEffect, FrameSequencesOfEachImageKindMatchTheirReferences)
{
    // Declared first and so destroyed last: the effects run while the build's data can be reached
    // from the current folder.
    const BuildFolder folder;
    Tulo::InitRasterizerTable();  // the mesh's triangles; the application does it at start-up
    const struct {
        const char* image_type;
        const char* reference;
    } cases[] = {
        {"simple", "push_effect_brush_simple.png"},
        {"from_parts", "push_effect_brush_simple.png"},  // the parted image shows the same pixels
        {"regular_triangles", "push_effect_brush_regular_triangles.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image_type);
        ScreenFixture f(screens_skin, brush_common_skin(c.image_type));
        BandedScreen screen(&f.system, "menu/s");
        screen.set_shade_alpha(0.6f);
        const auto background = background_picture();
        screen.control().set_background_image(background.get());
        BrushPushScreenEffect effect(&screen, stage(0.1f), "menu/s/BrushPushScreenEffect");
        int frames = 0;
        const auto picture = brush_film(effect, frames);
        EXPECT_GE(frames, 4);  // 0.4 s in steps of 0.1 s, the last one reaching the track's end
        EXPECT_LE(frames, 5);
        kovra::testing::expect_reference(reference_folder, c.reference, picture);
        // brush_film has called on_stop, so the image must be gone while the effect object itself
        // still exists.
        EXPECT_FALSE(effect.brush_effect().has_image());  // released with the effect
    }
}

TEST(BrushPushScreenEffect, ProgressFollowsTheBrushAndTheRecordedTrackIsRescaledToTheScreen)
{
    const BuildFolder folder;
    ScreenFixture f(screens_skin, brush_common_skin("simple"));
    BandedScreen screen(&f.system, "menu/s");
    BrushPushScreenEffect effect(&screen, stage(0.1f), "menu/s/BrushPushScreenEffect");
    effect.on_start();
    // Without a box in the skin the whole screen is brushed in. The rectangle is given by its
    // corners: a box at 16;8 of size 32;16 would be (16, 8, 48, 24).
    EXPECT_EQ(effect.box_for_brush(), (math::Rect2<int>(0, 0, 64, 48)));
    // Recorded on the editor's 512 x 384 canvas with a brush of 96 and a rim of 32.
    EXPECT_EQ(effect.brush_effect().brush_params(), (lib::BrushParams{12, 255, 4}));
    EXPECT_EQ(effect.brush_progress(), 0.0f);
    // One step covers 0.1 / 0.4 = 0.25 of the track.
    ASSERT_TRUE(effect.step());
    EXPECT_NEAR(effect.brush_progress(), 0.25f, 1e-5f);
    ASSERT_TRUE(effect.step());
    EXPECT_NEAR(effect.brush_progress(), 0.5f, 1e-5f);
    effect.on_stop();
}

TEST(BrushPushScreenEffect, WithoutTheDeviceOrWithABadBoxNothingIsBrushedIn)
{
    const BuildFolder folder;
    {
        ScreenFixture f(screens_skin, brush_common_skin("simple"));
        BandedScreen screen(&f.system, "menu/s");
        BrushPushScreenEffect effect(&screen, stage(0.1f, false), "menu/s/BrushPushScreenEffect");
        effect.on_start();
        EXPECT_FALSE(effect.step());  // shown at once
        EXPECT_FALSE(effect.brush_effect().has_image());
    }
    {
        // 40 + 32 = 72 passes the screen's width of 64, so the box is reported and no image is
        // made.
        ScreenFixture f(screens_skin,
                        brush_common_skin("simple", "<box_for_brush position=\"40;8\" dimensions=\"32;16\"/>"));
        BandedScreen screen(&f.system, "menu/s");
        const auto background = background_picture();
        screen.control().set_background_image(background.get());
        BrushPushScreenEffect effect(&screen, stage(0.1f), "menu/s/BrushPushScreenEffect");
        const kovra::testing::LogCapture log;
        effect.on_start();
        EXPECT_EQ(log.count("EXPECT: m_box_for_brush.position().x()"), 1);
        EXPECT_FALSE(effect.brush_effect().has_image());
        EXPECT_TRUE(effect.step());  // the brush still goes its way, over nothing
        Tulo::MemoryImage frame;
        frame.SetSize(stage_w, stage_h);
        Tulo::Graphics g(&frame);
        effect.on_draw(&g);
        // Row 10, column 10 of a picture 96 pixels wide, a point inside the background's border.
        // Green lies in bits 8 to 15 and blue in the lowest eight.
        const std::uint32_t pixel = frame.GetBits()[10 * stage_w + 10];
        EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 100, 1);  // the background, drawn all the same
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 60, 1);
    }
    {
        // A box inside the screen: only its part is brushed in, at its place.
        ScreenFixture f(screens_skin,
                        brush_common_skin("simple", "<box_for_brush position=\"16;8\" dimensions=\"32;16\"/>"));
        BandedScreen screen(&f.system, "menu/s");
        BrushPushScreenEffect effect(&screen, stage(0.1f), "menu/s/BrushPushScreenEffect");
        effect.on_start();
        EXPECT_EQ(effect.box_for_brush(), (math::Rect2<int>(16, 8, 48, 24)));
        ASSERT_TRUE(effect.brush_effect().has_image());
        EXPECT_EQ(effect.brush_effect().image()->GetWidth(), 32);
        // The box shrinks the canvas by 16 across (512 / 32) and by 24 down (384 / 16). 1/16 is
        // the larger factor, so the size is 96 / 16 = 6.
        EXPECT_EQ(effect.brush_effect().brush_params().size, 96.0f / 16.0f);  // the larger factor, 32 / 512
    }
}

TEST(BrushPushScreenEffect, TheFactoryBuildsItWithItsSkinPath)
{
    constexpr char main_skin[] = R"(<menu><b dimensions="64;48"/><c dimensions="64;48"/></menu>)";
    constexpr char second_skin[] = R"(<menu>
        <b push_screen_effect_type="BrushPushScreenEffect"/>
        <c push_screen_effect_type="BrushPushScreenEffect" BrushPushScreenEffect_skin_path="menu/shared_brush"/>
    </menu>)";
    // The effects are only built, not started, so these skins name no track and the test needs no
    // BuildFolder.
    ScreenFixture f(main_skin, second_skin);
    const struct {
        const char* path;
        const char* brush_path;
    } cases[] = {{"menu/b", "menu/b/BrushPushScreenEffect"}, {"menu/c", "menu/shared_brush"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        BandedScreen screen(&f.system, c.path);
        EXPECT_EQ(brush_push_effect_skin_path(c.path), c.brush_path);
        const auto effect = create_push_screen_effect(&screen, c.path);
        EXPECT_NE(dynamic_cast<BrushPushScreenEffect*>(effect.get()), nullptr);
    }
}

}  // namespace
}  // namespace kovra::game::gui
