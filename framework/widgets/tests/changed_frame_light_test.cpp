// A light multiplied over the whole scene, as the level's lighting is: where only the light
// changed, the frame is drawn from the scene kept below it, the light multiplied over each kept
// pixel in one pass, and must show what drawing the frame whole shows.

#include "framework/app/display_modes.h"
#include "framework/display/direct3d_texture_data.h"
#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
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

// The scene: an opaque backdrop and an uneven picture, a square that may move over it, and the
// light multiplied over all of it. Marks itself for repaint on every tick, as a screen does.
struct Scene : Tulo::Widget {
    std::unique_ptr<Tulo::MemoryImage> picture = Uneven(kWidth - 20, kHeight - 10, 1, 0xC0);
    std::unique_ptr<Tulo::MemoryImage> light = Uneven(kWidth, kHeight, 2, 0xFF);
    int squareX = 10;

    void Paint(Tulo::Graphics* g) override
    {
        g->SetColor(Tulo::Color(90, 120, 60));
        g->FillRect(0, 0, mWidth, mHeight);
        g->DrawImage(picture.get(), 10, 5);
        g->SetColor(Tulo::Color(250, 240, 20));
        g->FillRect(squareX, 40, 13, 9);
        g->SetDrawMode(Tulo::DrawMode::multiply);
        g->DrawImage(light.get(), 0, 0);
        g->SetDrawMode(Tulo::DrawMode::normal);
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
    std::vector<std::uint32_t> Frame()
    {
        (void)app.GetWidgetManager()->TickAll();
        (void)app.GetWidgetManager()->PaintDirty();
        app.PresentFrameOnDisplay(nullptr);
        return static_cast<platform::HeadlessDisplay&>(*displayServices->display).last_frame().argb;
    }
    // Whether the device's textures of the light hold its pixels as they are now.
    [[nodiscard]] bool LightUploaded() const
    {
        return scene.light->mTexture != nullptr && scene.light->mTexture->HoldsPixelsOf(*scene.light);
    }
};

// One frame's change: a new light (its seed), the square moved, or nothing.
struct Change {
    std::optional<std::uint32_t> light;
    std::optional<int> squareX;
};

void Apply(LitScreen& run, const Change& change)
{
    if (change.light) {
        const auto next = Uneven(kWidth, kHeight, *change.light, 0xFF);
        std::copy_n(next->GetBits(), kWidth * kHeight, run.scene.light->GetBits());
        run.scene.light->MarkBitsChanged();
    }
    if (change.squareX)
        run.scene.squareX = *change.squareX;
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
    std::vector<std::vector<std::uint32_t>> whole;
    {
        const platform::testing::ScopedEnvironment all("KOVRA_WHOLE_FRAMES", "1");
        LitScreen run;
        for (const Change& change : changes) {
            Apply(run, change);
            whole.push_back(run.Frame());
        }
    }
    LitScreen run;
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        Apply(run, changes[i]);
        EXPECT_EQ(run.Frame(), whole[i]);
        if (i == 1)  // multiplied from the light's own pixels, never sent to the device
            EXPECT_FALSE(run.LightUploaded());
    }
}

}  // namespace
}  // namespace changed_frame_light
