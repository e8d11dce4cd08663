/*
 * Checks what the 3D interface sends to its device and what ends up on the draw surface. The
 * fixture opens a 3D display on a recording device, so a test can issue a drawing call and then
 * inspect the recorded primitives, vertices and textures. Tests that look at pixels call Redraw
 * first and read the draw surface afterwards. Two tests compare the device's result with the
 * software blit, and the last follows an error text into the application's settings.
 */
#include "framework/display/direct3d_interface.h"
#include "framework/display/direct3d_texture_data.h"
#include "framework/image/draw_primitives.h"
#include "framework/image/memory_image.h"
#include "framework/testing/display_test_fixture.h"
#include "framework/testing/recording_3d_device.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Tulo::DDInterface;
using platform::PrimitiveType;

// The display holds pointers to the recorder and the base's device, so it is declared after the
// recorder: members are destroyed in reverse order and the display goes first.
struct Direct3DDrawing : Tulo::testing::DisplayFixture {
    Tulo::testing::Recording3DDevice recorder;
    DDInterface display3D{&app.AsDisplayHost(), &device, &recorder};
    Tulo::MemoryImage image{nullptr};

    // SetUse3D comes before Init, so that the display is opened with its 3D half and D3D() has
    // something to return.
    void SetUp() override
    {
        display3D.SetUse3D(true);
        ASSERT_EQ(display3D.Init(window, true), DDInterface::RESULT_OK) << display3D.ErrorText();
    }
    // Detaches the image while the display and its 3D interface still exist; both the image and
    // the display are destroyed only after this.
    void TearDown() override { D3D().RemoveImage(&image); }
    Tulo::D3DInterface& D3D() { return *display3D.Direct3D(); }

    void Fill(int width, int height, std::uint32_t argb)
    {
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * height, argb);
        image.AssignBits(bits.data(), width, height, true);
    }
};

// The 300-wide image is cut at 256, which leaves 44 columns for a second piece. That piece has a
// 64 x 128 texture, so its far corner is at u = 44/64 and v = 100/128. Positions are half a pixel
// up and left of the target, hence 9.5 for x = 10.
TEST_F(Direct3DDrawing, BlitWalksThePieces)
{
    Fill(300, 100, 0xFFFF0000);
    D3D().Blt(&image, 10, 20, Tulo::Rect{0, 0, 300, 100}, Tulo::Color(255, 255, 255, 255), Tulo::DrawMode::normal, false);
    ASSERT_EQ(recorder.draws.size(), 2u);
    const auto& first = recorder.draws[0].vertices;
    const auto& second = recorder.draws[1].vertices;
    EXPECT_EQ(recorder.draws[0].type, PrimitiveType::triangle_strip);
    EXPECT_FLOAT_EQ(first[0].x, 9.5f);
    EXPECT_FLOAT_EQ(first[0].y, 19.5f);
    EXPECT_FLOAT_EQ(second[0].x, 9.5f + 256);
    EXPECT_FLOAT_EQ(second[0].u, 0.0f);
    EXPECT_FLOAT_EQ(second[3].u, 44.0f / 64.0f);
    EXPECT_FLOAT_EQ(second[3].v, 100.0f / 128.0f);
    EXPECT_NE(recorder.draws[0].texture, recorder.draws[1].texture);
    display3D.Redraw(nullptr);
    // The image landed on the draw surface: both ends of it, nothing past it.
    const auto& surface = *display3D.DrawSurface();
    // The image would reach x = 309, but the surface is 160 x 120, so (159, 119) is the last pixel
    // to check.
    EXPECT_EQ(surface.argb(10, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(surface.argb(159, 119) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(surface.argb(9, 20) & 0xFFFFFF, 0u);
}

// The first image turns about (48, 48) and stays well inside the clip, so it goes out as an
// unclipped strip. The second starts at x = -4, crosses the left edge and becomes a clipped
// polygon, drawn as a fan with no vertex left of 0.
TEST_F(Direct3DDrawing, RotatedBlitIsClippedOnlyWhenItLeavesTheClip)
{
    Fill(16, 16, 0xFF00FF00);
    const Tulo::Rect clip{0, 0, 100, 100};
    D3D().BltRotated(&image, 40, 40, &clip, Tulo::Color(255, 255, 255), Tulo::DrawMode::normal, 0.3, 8, 8, Tulo::Rect{0, 0, 16, 16});
    ASSERT_EQ(recorder.draws.size(), 1u);
    EXPECT_EQ(recorder.draws[0].type, PrimitiveType::triangle_strip);
    D3D().BltRotated(&image, -4, 40, &clip, Tulo::Color(255, 255, 255), Tulo::DrawMode::normal, 0.3, 8, 8, Tulo::Rect{0, 0, 16, 16});
    ASSERT_EQ(recorder.draws.size(), 2u);
    EXPECT_EQ(recorder.draws[1].type, PrimitiveType::triangle_fan);
    for (const auto& v : recorder.draws[1].vertices)
        EXPECT_GE(v.x, 0.0f);
}

TEST_F(Direct3DDrawing, PolygonsLinesAndRectangles)
{
    // Two points enclose no area, so nothing may reach the device.
    const int two[] = {0, 0, 10, 10};
    D3D().FillPoly(two, 2, nullptr, Tulo::Color(255, 0, 0), Tulo::DrawMode::normal, 0, 0);
    EXPECT_TRUE(recorder.draws.empty());
    // The offset 5, 6 is added to each point: the second one, x = 20, arrives as 25.
    const int triangle[] = {0, 0, 20, 0, 0, 20};
    D3D().FillPoly(triangle, 3, nullptr, Tulo::Color(255, 0, 0), Tulo::DrawMode::normal, 5, 6);
    ASSERT_EQ(recorder.draws.size(), 1u);
    EXPECT_EQ(recorder.draws[0].type, PrimitiveType::triangle_fan);
    EXPECT_FLOAT_EQ(recorder.draws[0].vertices[1].x, 25.0f);
    EXPECT_EQ(recorder.draws[0].vertices[0].diffuse, 0xFFFF0000u);
    EXPECT_EQ(recorder.draws[0].texture, nullptr);

    D3D().DrawLine(1, 2, 30, 2, Tulo::Color(0, 0, 255), Tulo::DrawMode::additive);
    ASSERT_EQ(recorder.draws.size(), 2u);
    EXPECT_EQ(recorder.draws[1].type, PrimitiveType::line_strip);
    // The strip has a third vertex at the line's end, and the end is placed at the pixel's centre,
    // 30 + 0.5.
    EXPECT_FLOAT_EQ(recorder.draws[1].vertices[2].x, 30.5f);

    // A 4 x 3 rectangle at (50, 60) covers columns 50 to 53 and rows 60 to 62, so column 54 and
    // row 63 must stay black.
    D3D().FillRect(Tulo::Rect{50, 60, 4, 3}, Tulo::Color(0, 255, 0), Tulo::DrawMode::normal);
    display3D.Redraw(nullptr);
    const auto& surface = *display3D.DrawSurface();
    EXPECT_EQ(surface.argb(50, 60) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(surface.argb(53, 62) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(surface.argb(54, 62) & 0xFFFFFF, 0u);
    EXPECT_EQ(surface.argb(53, 63) & 0xFFFFFF, 0u);
}

// 250 triangles go out as 100, 100 and 50, which is 300, 300 and 150 vertices.
TEST_F(Direct3DDrawing, TrianglesOnOnePieceAreBatchedByHundred)
{
    Fill(32, 32, 0xFFFFFFFF);
    std::vector<std::array<Tulo::TriVertex, 3>> triangles(250);
    for (auto& t : triangles) {
        t[0] = {0, 0, 0, 0, 0};
        t[1] = {10, 0, 1, 0, 0xFF00FF00};
        t[2] = {0, 10, 0, 1, 0};
    }
    // The cast relies on std::array of three vertices having the same layout as a plain array of
    // three.
    D3D().DrawTrianglesTex(reinterpret_cast<const Tulo::TriVertex(*)[3]>(triangles.data()), 250, Tulo::Color(255, 0, 0), Tulo::DrawMode::normal, &image, 0, 0,
                           false);
    ASSERT_EQ(recorder.draws.size(), 3u);
    EXPECT_EQ(recorder.draws[0].vertices.size(), 300u);
    EXPECT_EQ(recorder.draws[2].vertices.size(), 150u);
    EXPECT_EQ(recorder.draws[0].vertices[0].diffuse, 0xFFFF0000u);  // 0: the call's colour
    EXPECT_EQ(recorder.draws[0].vertices[1].diffuse, 0xFF00FF00u);
}

// The 128 x 128 image gives a 2 x 2 grid of pieces that meet at (0.5, 0.5). The triangle's far
// edge runs along u + v = 1.15, so it just reaches into the fourth piece. After the split, u is
// measured within one piece and must stay between 0 and 1.
TEST_F(Direct3DDrawing, TriangleOverFourPiecesIsSplitPerPiece)
{
    image.mD3DFlags = Tulo::kTexture64Pieces;
    Fill(128, 128, 0xFFFFFFFF);
    // Spans both columns and both rows of 64 x 64 pieces.
    const Tulo::TriVertex triangle[1][3] = {{{10, 10, 0.1f, 0.1f, 0}, {120, 20, 0.95f, 0.2f, 0}, {30, 120, 0.2f, 0.95f, 0}}};
    D3D().DrawTrianglesTex(triangle, 1, Tulo::Color(255, 255, 255), Tulo::DrawMode::normal, &image, 0, 0, false);
    ASSERT_EQ(recorder.draws.size(), 4u);
    for (const auto& draw : recorder.draws) {
        EXPECT_EQ(draw.type, PrimitiveType::triangle_list);
        for (const auto& v : draw.vertices) {
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
        }
    }
}

// The same scene through the program's own software blit and through the 3D device: the worst
// channel difference.
int SceneDifference(Direct3DDrawing& t)
{
    std::vector<std::uint32_t> background(160 * 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            background[static_cast<std::size_t>(y) * 160 + x] = Direct3DDrawing::Pattern(x, y);
    // Both paths start from the same pattern, so any difference comes from the blending alone.
    Tulo::MemoryImage software(nullptr);
    software.AssignBits(background.data(), 160, 120, true);
    software.Blit(&t.image, 30, 40, Tulo::Rect{0, 0, 40, 30}, Tulo::Color(255, 255, 255, 255), Tulo::DrawMode::normal);

    t.PaintPattern(*t.display3D.DrawSurface());
    t.D3D().Blt(&t.image, 30, 40, Tulo::Rect{0, 0, 40, 30}, Tulo::Color(255, 255, 255, 255), Tulo::DrawMode::normal, false);
    EXPECT_TRUE(t.display3D.Redraw(nullptr));

    int worst = 0;
    const std::uint32_t* expected = software.GetBits();
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const std::uint32_t a = expected[static_cast<std::size_t>(y) * 160 + x];
            const std::uint32_t b = t.display3D.DrawSurface()->argb(x, y);
            // Alpha is left out; red, green and blue are compared one by one so that a large error
            // in one channel is not hidden by the others.
            for (int shift : {16, 8, 0})
                worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
        }
    return worst;
}

// A sprite with a soft alpha ramp over a patterned background.
TEST_F(Direct3DDrawing, SoftwareAndDevicePathsAgree)
{
    // Alpha rises from 0 to 234 across the columns and blue from 0 to 232 down the rows, so many
    // blend levels are covered. The limit of 3 per channel leaves room for different rounding.
    std::vector<std::uint32_t> sprite(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            sprite[static_cast<std::size_t>(y) * 40 + x] = static_cast<std::uint32_t>(x * 6) << 24 | 0x00FF8000u | static_cast<std::uint32_t>(y * 8);
    image.AssignBits(sprite.data(), 40, 30, true);
    EXPECT_LE(SceneDifference(*this), 3);
}

// The same with a palettised sprite: the device draws it from 8-bit textures and its palette.
TEST_F(Direct3DDrawing, SoftwareAndDevicePathsAgreeOnPalettisedImages)
{
    // Ten alpha steps times fifteen blue steps make 150 colours, which fit a palette of 256; the
    // smooth ramp of the test before would have too many.
    std::vector<std::uint32_t> sprite(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            sprite[static_cast<std::size_t>(y) * 40 + x] = static_cast<std::uint32_t>(x / 4 * 28) << 24 | 0x00FF8000u | static_cast<std::uint32_t>(y / 2 * 16);
    image.AssignBits(sprite.data(), 40, 30, true);
    ASSERT_TRUE(image.Palletize());
    EXPECT_LE(SceneDifference(*this), 3);
    // Proves that the device really drew from an 8-bit texture; otherwise the agreement would say
    // nothing about the palette path.
    EXPECT_EQ(image.mTexture->PixelFormat(), platform::texture_palette8);
}

// A failure is stored by the application of the display whose 3D half was opened last and is still
// open: a second display opened and closed again hands the failures back to the first.
TEST_F(Direct3DDrawing, AFailureIsStoredByTheApplicationOfTheDisplayStillOpen)
{
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config("KOVRA_CONFIG_HOME", home.path().string());
    app.Product().mRegistryKey = "Kovra\\Test";
    // Reads the stored text back. The length goes in as the room available and comes out as the
    // length read; a missing value gives "(none)", which differs from an empty text.
    const auto stored = [this] {
        char text[64] = {};
        std::uint32_t type = 0;
        std::uint32_t length = sizeof text - 1;
        return app.Settings().ReadRegValueUser("Test3D\\RuntimeError", &type, text, &length) ? std::string(text, length)
                                                                                           : std::string("(none)");
    };
    EXPECT_TRUE(Tulo::CheckD3DError(platform::dderr_generic, "Lock Texture"));
    EXPECT_EQ(stored(), Tulo::GetD3DErrorText());
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(stored().rfind("Lock Texture: ", 0), 0u) << stored();
    {
        // The inner scope closes the second display before the next error is raised. Both displays
        // belong to the same application, so the check is that closing one does not stop failures
        // from reaching the settings.
        platform::HeadlessDisplay otherDevice{host.windows, host.clock};
        Tulo::testing::Recording3DDevice other;
        DDInterface closed{&app.AsDisplayHost(), &otherDevice, &other};
        closed.SetUse3D(true);
        ASSERT_EQ(closed.Init(window, true), DDInterface::RESULT_OK) << closed.ErrorText();
    }
    EXPECT_TRUE(Tulo::CheckD3DError(platform::dderr_generic, "BeginScene"));
    EXPECT_EQ(stored().rfind("BeginScene: ", 0), 0u) << stored();
}

}  // namespace
