// A light multiplied over the whole scene, as the level's lighting is: where only the light
// changed, the frame is drawn from the scene kept below it, the light multiplied over each kept
// pixel in one pass, and must show what drawing the frame whole shows. Where an opaque band lies
// over the light (the interface), the light's change is not drawn at all.

#include "framework/app/display_modes.h"
#include "framework/display/direct3d_interface.h"
#include "framework/display/direct3d_texture_data.h"
#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/surface/dd_image.h"
#include "framework/testing/test_app.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_display_services.h"
#include "platform/testing/scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Named, as the unity build puts test files together.
namespace changed_frame_light {
namespace {

// Odd, so that rows end in fewer pixels than a vector step holds.
constexpr int kWidth = 157, kHeight = 101;

// A picture whose channels all differ from pixel to pixel, changed by the seed.
std::unique_ptr<Tulo::MemoryImage> Uneven(int width, int height, std::uint32_t seed, std::uint32_t alpha)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto k = static_cast<std::uint32_t>(i) + seed * 7919u;
        pixels[i] = alpha << 24 | (k * 37 % 256) << 16 | (k * 53 % 256) << 8 | (k * 71 % 256);
    }
    auto image = std::make_unique<Tulo::MemoryImage>(nullptr);
    image->AssignBits(pixels.data(), width, height, true);
    return image;
}

// A band as wide as the frame, as the interface lies over the level: its first rows see-through,
// the rest of the given alpha.
constexpr int kBandHeight = 40, kBandClearRows = 3;
std::unique_ptr<Tulo::MemoryImage> Band(std::uint32_t seed, std::uint32_t alpha)
{
    auto band = Uneven(kWidth, kBandHeight, seed, alpha);
    std::fill_n(band->GetBits(), kWidth * kBandClearRows, 0u);
    band->MarkBitsChanged();
    return band;
}

// The scene: an opaque backdrop and an uneven picture, a square that may move over it, and the
// light multiplied over all of it; over the light, the band and a translucent pane over that when
// they are there. Marks itself for repaint on every tick, as a screen does.
struct Scene : Tulo::Widget {
    std::unique_ptr<Tulo::MemoryImage> picture = Uneven(kWidth - 20, kHeight - 10, 1, 0xC0);
    std::unique_ptr<Tulo::MemoryImage> light = Uneven(kWidth, kHeight, 2, 0xFF);
    // The parts of a sum the light is laid from when read, as the level's lighting is.
    std::shared_ptr<Tulo::MemoryImage> lightBase, lightAdded;
    int squareX = 10, squareY = 40;
    std::unique_ptr<Tulo::MemoryImage> band;
    int bandY = 0;
    bool pane = false;

    void Paint(Tulo::Graphics* g) override
    {
        g->SetColor(Tulo::Color(90, 120, 60));
        g->FillRect(0, 0, mWidth, mHeight);
        g->DrawImage(picture.get(), 10, 5);
        g->SetColor(Tulo::Color(250, 240, 20));
        g->FillRect(squareX, squareY, 13, 9);
        g->SetDrawMode(Tulo::DrawMode::multiply);
        g->DrawImage(light.get(), 0, 0);
        g->SetDrawMode(Tulo::DrawMode::normal);
        if (band)
            g->DrawImage(band.get(), 0, bandY);
        if (pane) {
            g->SetColor(Tulo::Color(20, 40, 250, 100));
            g->FillRect(30, 70, 60, 20);
        }
    }
    bool PaintsOpaquely() override { return true; }
};

// The frames a run of changes shows, drawn by the display's device (where they changed unless
// KOVRA_WHOLE_FRAMES says otherwise).
struct LitScreen {
    platform::HeadlessServices host;
    std::unique_ptr<platform::DisplayServices> displayServices = platform::make_headless_display_services(host.windows, host.clock);
    Tulo::testing::TestApp app{host};
    Scene scene;

    LitScreen()
    {
        app.Window().SizeDrawingArea(kWidth, kHeight);
        app.DisplayModes().UseDisplayDevices(displayServices.get());
        app.DisplayModes().DrawThroughWidgets();
        app.MakeMainWindow();
        app.DisplayModes().SetDisplay3D(true, true);
        scene.SetBounds(0, 0, kWidth, kHeight);
        scene.SetFlagAdjust({Tulo::TREE_REPAINT_EACH_TICK, 0});
        app.GetWidgetManager()->InsertChild(&scene);
    }
    ~LitScreen() { app.GetWidgetManager()->DetachChild(&scene); }
    void Paint()
    {
        (void)app.GetWidgetManager()->TickAll();
        (void)app.GetWidgetManager()->PaintDirty();
    }
    std::vector<std::uint32_t> Frame()
    {
        Paint();
        return Present();
    }
    std::vector<std::uint32_t> Present()
    {
        app.PresentFrameOnDisplay(nullptr);
        return static_cast<platform::HeadlessDisplay&>(*displayServices->display).last_frame().argb;
    }
    // The surface the frame is drawn into, as the device has drawn it by now.
    platform::Surface& DrawnFrame()
    {
        Tulo::DDInterface* display = app.DisplayModes().Display();
        display->Direct3D()->Flush();
        return *display->GetFrameImage()->GetSurface();
    }
    // Whether the device's textures of the light hold its pixels as they are now.
    [[nodiscard]] bool LightUploaded() const
    {
        return scene.light->mTexture != nullptr && scene.light->mTexture->HoldsPixelsOf(*scene.light);
    }
};

// One frame's change: a new light (its seed), the square moved, or nothing; the band put at a
// row, its picture changed (the new one's alpha), or taken away; the pane laid over it.
struct Change {
    std::optional<std::uint32_t> light = {};
    std::optional<int> squareX = {};
    std::optional<int> squareY = {};
    std::optional<int> bandY = {};
    std::optional<std::uint32_t> bandAlpha = {};
    bool bandGone = false;
    bool pane = false;
    // The light laid from a sum of two pictures (their seed) only when it is read.
    std::optional<std::uint32_t> lightSum = {};
};

void Apply(LitScreen& run, const Change& change, std::uint32_t seed)
{
    if (change.light) {
        const auto next = Uneven(kWidth, kHeight, *change.light, 0xFF);
        std::copy_n(next->GetBits(), kWidth * kHeight, run.scene.light->GetBits());
        run.scene.light->MarkBitsChanged();
    }
    if (change.lightSum) {
        run.scene.lightBase = Uneven(kWidth, kHeight, *change.lightSum, 0xFF);
        run.scene.lightAdded = Uneven(kWidth, kHeight, *change.lightSum + 1, 0xFF);
        run.scene.light->AddOverWhenRead(run.scene.lightBase, run.scene.lightAdded, Tulo::Color(255, 255, 255, 90));
    }
    if (change.squareX)
        run.scene.squareX = *change.squareX;
    if (change.squareY)
        run.scene.squareY = *change.squareY;
    if (change.bandY)
        run.scene.bandY = *change.bandY;
    if (change.bandAlpha) {
        if (!run.scene.band)
            run.scene.band = Band(seed, *change.bandAlpha);
        // The same picture drawn into, as a widget's picture changes.
        const auto next = Band(seed, *change.bandAlpha);
        std::copy_n(next->GetBits(), kWidth * kBandHeight, run.scene.band->GetBits());
        run.scene.band->MarkBitsChanged();
    }
    if (change.bandGone)
        run.scene.band.reset();
    run.scene.pane = run.scene.pane || change.pane;
}

// The frames a run of changes shows drawn whole.
template <std::size_t N>
std::vector<std::vector<std::uint32_t>> WholeFrames(const Change (&changes)[N])
{
    const platform::testing::ScopedEnvironment all("KOVRA_WHOLE_FRAMES", "1");
    LitScreen run;
    std::vector<std::vector<std::uint32_t>> whole;
    for (std::size_t i = 0; i < N; ++i) {
        Apply(run, changes[i], static_cast<std::uint32_t>(i));
        whole.push_back(run.Frame());
    }
    return whole;
}

TEST(ChangedFrameLight, ALightMultipliedOverTheKeptSceneShowsTheFrameDrawnWhole)
{
    const Change changes[] = {
        {},                  // the first frame, drawn whole
        {3u, std::nullopt},  // only the light
        {4u, std::nullopt},
        {std::nullopt, 60},  // the scene below it
        {5u, 90},            // both
        {},                  // nothing
        {6u, std::nullopt},
    };
    const std::vector<std::vector<std::uint32_t>> whole = WholeFrames(changes);
    LitScreen run;
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        Apply(run, changes[i], static_cast<std::uint32_t>(i));
        EXPECT_EQ(run.Frame(), whole[i]);
        if (i == 1) {  // multiplied from the light's own pixels, never sent to the device
            EXPECT_FALSE(run.LightUploaded());
        }
    }
}

TEST(ChangedFrameLight, ALightLaidFromASumWhenReadIsMultipliedFromItsPartsAsTheFrameDrawnWhole)
{
    const Change changes[] = {
        {},                                    // the first frame, drawn whole
        {.lightSum = 3u},                      // only the light
        {.squareX = 60, .lightSum = 4u},       // and the scene below it
        {.lightSum = 5u},
        {.light = 6u},                         // written as a picture again
        {.lightSum = 7u},
        {},                                    // nothing
    };
    const std::vector<std::vector<std::uint32_t>> whole = WholeFrames(changes);
    LitScreen run;
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        Apply(run, changes[i], static_cast<std::uint32_t>(i));
        EXPECT_EQ(run.Frame(), whole[i]);
        if (changes[i].lightSum) {  // multiplied from the sum's rows: never written, nor sent to the device
            EXPECT_TRUE(run.scene.light->HasWaitingSum());
            EXPECT_FALSE(run.LightUploaded());
        }
    }
}

TEST(ChangedFrameLight, AnUnchangedOpaqueBandOverTheLightHidesItsChange)
{
    // The band's opaque rows start at row 64 (or 60 moved): the tiles of rows 64 to the bottom
    // lie wholly under it.
    const struct {
        const char* what;
        Change change;
        bool bandDrawn;  // its tiles drawn again
    } frames[] = {
        {"the first frame, drawn whole", {.bandY = 61, .bandAlpha = 0xFFu}, true},
        {"only the light", {.light = 3u}, false},
        {"the band moved", {.light = 4u, .bandY = 57}, true},
        {"the light under the moved band", {.light = 5u}, false},
        {"the band's picture changed", {.light = 6u, .bandAlpha = 0xFFu}, true},
        {"the light under the changed band", {.light = 7u}, false},
        {"the scene under the band changed", {.light = 8u, .squareX = 70, .squareY = 75}, true},
        {"the light over the changed scene", {.light = 9u}, false},
        {"a pane laid over the band", {.light = 10u, .pane = true}, true},
        {"the light under the band and the pane", {.light = 11u}, false},
        {"the band made see-through", {.light = 12u, .bandAlpha = 0xC0u}, true},
        {"the light under the see-through band", {.light = 13u}, true},
        {"the band opaque again", {.light = 14u, .bandAlpha = 0xFFu}, true},
        {"the band gone", {.light = 15u, .bandGone = true}, true},
        {"the light with nothing over it", {.light = 16u}, true},
        {"nothing", {}, false},
    };
    Change changes[std::size(frames)];
    for (std::size_t i = 0; i < std::size(frames); ++i)
        changes[i] = frames[i].change;
    const std::vector<std::vector<std::uint32_t>> whole = WholeFrames(changes);

    LitScreen run;
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(frames[i].what);
        Apply(run, changes[i], static_cast<std::uint32_t>(i));
        run.Paint();
        // The frame itself too: the screen shows only the tiles drawn, the frame holds every one.
        EXPECT_EQ(run.DrawnFrame().read_argb({0, 0, kWidth, kHeight}), whole[i]);
        EXPECT_EQ(run.Present(), whole[i]);
    }
    // Whether the band's tiles are drawn: a pixel there set to what nothing draws, before each frame.
    constexpr std::uint32_t kUntouched = 0x00ABCDEFu;
    LitScreen probed;
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(frames[i].what);
        Apply(probed, changes[i], static_cast<std::uint32_t>(i));
        probed.DrawnFrame().set_pixel(70, 80, kUntouched);
        probed.Paint();
        EXPECT_EQ(probed.DrawnFrame().pixel(70, 80) != kUntouched, frames[i].bandDrawn);
        (void)probed.Present();
    }
}

}  // namespace
}  // namespace changed_frame_light
