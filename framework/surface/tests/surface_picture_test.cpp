// Whole pictures: the demo picture of every software road compared with its reference, and the
// same scene drawn by the 3D device and by the software roads.

#include "framework/surface/surface_demo_scene.h"

#include "framework/display/direct3d_interface.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/surface/tests/surface_fixture.h"
#include "framework/testing/png_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using Tulo::Color;
using Tulo::DDImage;
using Tulo::testing::SurfaceDisplay;

namespace {

// The share of pixels with a channel more than `near` steps apart, and the largest difference.
struct Difference {
    int largest = 0;
    double far = 0;
};

Difference Compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int near)
{
    const Tulo::testing::PictureDifference d = Tulo::testing::ComparePictures(a, b, near);
    return {d.largest, a.empty() ? 0.0 : static_cast<double>(d.pixels_over) / static_cast<double>(a.size())};
}

std::vector<std::uint32_t> ScreenPixels(DDImage& screen)
{
    const std::uint32_t* bits = screen.GetBits();
    EXPECT_NE(bits, nullptr);
    return bits ? std::vector<std::uint32_t>(bits, bits + screen.GetWidth() * screen.GetHeight()) : std::vector<std::uint32_t>{};
}

}  // namespace

TEST(SurfacePictures, TheDemoPictureMatchesItsReference)
{
    const struct {
        const char* name;
        platform::PixelFormat format;
    } layouts[] = {{"8888", platform::PixelFormat::xrgb8888()}, {"565", platform::PixelFormat::rgb565()}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        SurfaceDisplay d(layout.format, Tulo::kSurfaceDemoWidth, Tulo::kSurfaceDemoHeight);
        DDImage* screen = d.display.GetFrameImage();
        Tulo::DrawSurfaceDemo(*screen);
        const auto drawn = ScreenPixels(*screen);
        const std::string path = std::string(KOVRA_FRAMEWORK_SOURCE_DIR) + "/surface/tests/reference/surface_demo_" + layout.name + ".png";
        const auto reference = Tulo::testing::ReadPng(path);
        ASSERT_EQ(reference.width, Tulo::kSurfaceDemoWidth) << path;
        ASSERT_EQ(reference.height, Tulo::kSurfaceDemoHeight);
        // The drawing is deterministic; the tolerance only keeps a compiler's float rounding in
        // the rotations from failing the test.
        const Difference diff = Compare(drawn, reference.pixels, 8);
        EXPECT_LE(diff.far, 0.002) << "largest difference " << diff.largest;
    }
}

TEST(SurfacePictures, The3DDeviceAndTheSoftwareRoadsDrawTheSameScene)
{
    const auto scene = [](SurfaceDisplay& d, DDImage& screen) {
        std::vector<std::uint32_t> ball(24 * 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const double r = std::hypot(x - 11.5, y - 11.5) / 12;
                const int alpha = r >= 1 ? 0 : r > 0.6 ? static_cast<int>((1 - r) / 0.4 * 255) : 255;
                ball[static_cast<std::size_t>(y) * 24 + x] = static_cast<std::uint32_t>(alpha) << 24 | (200u - y * 4) << 16 | (60u + x * 6) << 8 | 90u;
            }
        auto sprite = d.Image(24, 24, ball);
        Tulo::Graphics g(&screen);
        g.SetColor(Color(30, 60, 120));
        g.FillRect(0, 0, 96, 64);
        g.SetColor(Color(250, 250, 250, 100));
        g.FillRect(8, 40, 80, 16);
        g.DrawImage(sprite.get(), 4, 4);
        g.SetTintImages(true);
        g.SetColor(Color(255, 128, 64, 200));
        g.DrawImage(sprite.get(), 32, 4);
        g.SetColor(Color::White);
        g.SetDrawMode(Tulo::DrawMode::additive);
        g.DrawImage(sprite.get(), 60, 4);
        g.SetDrawMode(Tulo::DrawMode::normal);
        g.SetQuickStretch(true);
        g.DrawImage(sprite.get(), 4, 30, 36, 30);
    };
    SurfaceDisplay soft(platform::PixelFormat::xrgb8888(), 96, 64);
    scene(soft, *soft.display.GetFrameImage());
    const auto software = ScreenPixels(*soft.display.GetFrameImage());

    SurfaceDisplay hard(platform::PixelFormat::xrgb8888(), 96, 64);
    hard.display.SetUse3D(true);
    ASSERT_EQ(hard.display.Init(hard.window, true), Tulo::DDInterface::RESULT_OK) << hard.display.ErrorText();
    ASSERT_TRUE(hard.display.GetFrameImage()->IsDirect3DTarget());
    scene(hard, *hard.display.GetFrameImage());
    hard.display.Direct3D()->Flush();
    std::vector<std::uint32_t> device;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            device.push_back(hard.display.DrawSurface()->argb(x, y));

    // The two draw with different arithmetic (premultiplied 8-bit loops against the device's
    // blending) and the quick stretch samples with its own phase, which shows most on the soft
    // edge: every pixel of one lies within 24 steps of the other's pixel there or one pixel away.
    int unmatched = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = std::clamp(x + dx, 0, 95), ny = std::clamp(y + dy, 0, 63);
                    near = Compare({software[static_cast<std::size_t>(y) * 96 + x]}, {device[static_cast<std::size_t>(ny) * 96 + nx]}, 24).far == 0;
                }
            unmatched += !near;
        }
    EXPECT_EQ(unmatched, 0);
    // Away from the stretched sprite the pictures agree pixel by pixel.
    const Difference top = Compare({software.begin(), software.begin() + 96 * 28}, {device.begin(), device.begin() + 96 * 28}, 2);
    EXPECT_EQ(top.far, 0.0) << "largest difference " << top.largest;
}
