#include "platform/display_software_device.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::PrimitiveType;
using platform::TLVertex;

// A quad covering pixels [x0, x1) x [y0, y1) as a strip: top-left, bottom-left, top-right,
// bottom-right (pixel centres sit at whole coordinates, so pixel edges are at -0.5).
std::array<TLVertex, 4> Quad(float x0, float y0, float x1, float y1, std::uint32_t colour)
{
    return {TLVertex{x0 - 0.5f, y0 - 0.5f, 0, 1, colour, 0, 0, 0}, TLVertex{x0 - 0.5f, y1 - 0.5f, 0, 1, colour, 0, 0, 1},
            TLVertex{x1 - 0.5f, y0 - 0.5f, 0, 1, colour, 0, 1, 0}, TLVertex{x1 - 0.5f, y1 - 0.5f, 0, 1, colour, 0, 1, 1}};
}

struct SoftwareDevice : ::testing::Test {
    platform::SoftwareDirect3DDevice device;
    std::shared_ptr<platform::Surface> target = std::make_shared<platform::Surface>(16, 16, platform::PixelFormat::xrgb8888(), 0);

    void SetUp() override
    {
        target->fill(nullptr, 0x000080);
        ASSERT_EQ(device.set_render_target(target), platform::dd_ok);
        ASSERT_EQ(device.begin_scene(), platform::dd_ok);
    }
    std::uint32_t At(int x, int y) const { return target->argb(x, y) & 0xFFFFFF; }
};

TEST_F(SoftwareDevice, QuadCoversExactlyItsPixelsOnce)
{
    // Half-transparent: a pixel drawn twice along the shared diagonal would come out darker.
    const auto quad = Quad(4, 4, 8, 8, 0x80FF0000);
    ASSERT_EQ(device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4), platform::dd_ok);
    EXPECT_EQ(device.begin_scene(), platform::make_display_result(760));
    ASSERT_EQ(device.end_scene(), platform::dd_ok);
    const std::uint32_t once = At(4, 4);
    EXPECT_EQ(once, 0x800040u);
    for (int y = 3; y <= 8; ++y)
        for (int x = 3; x <= 8; ++x)
            EXPECT_EQ(At(x, y), (x >= 4 && x < 8 && y >= 4 && y < 8) ? once : 0x000080u) << x << "," << y;
    EXPECT_EQ(device.draw_primitive(PrimitiveType::triangle_list, quad.data(), 3), platform::make_display_result(761));
}

TEST_F(SoftwareDevice, TexturesAreSampledModulatedAndClamped)
{
    auto texture = device.create_texture(2, 2, platform::texture_r5g6b5);
    ASSERT_TRUE(texture);
    texture->fill(nullptr, 0xFFFF);
    texture->set_pixel(1, 1, 0xF800);
    device.set_texture(texture);
    device.set_blend(false, platform::BlendFactor::one, platform::BlendFactor::zero);
    const auto quad = Quad(0, 0, 8, 8, 0xFFFFFFFF);
    device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4);
    auto tinted = Quad(8, 0, 16, 8, 0xFF00FF00);
    for (auto& v : tinted)
        v.u = v.u * 2 - 0.5f;  // runs past both sides: clamped to the edge texels
    device.draw_primitive(PrimitiveType::triangle_strip, tinted.data(), 4);
    device.end_scene();
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(6, 6), 0xFF0000u);
    EXPECT_EQ(At(8, 1), 0x00FF00u);
    EXPECT_EQ(At(15, 6), 0x000000u);  // red texel times green
    EXPECT_EQ(device.create_texture(4, 4, platform::texture_palette8), nullptr);
}

TEST_F(SoftwareDevice, BlendModesOfTheDisplay)
{
    target->fill(nullptr, 0x808080);
    struct Case {
        platform::BlendFactor source;
        platform::BlendFactor dest;
        std::uint32_t colour;
        int expected;
    };
    const Case cases[] = {
        {platform::BlendFactor::src_alpha, platform::BlendFactor::inv_src_alpha, 0x80FFFFFF, 0xC0},
        {platform::BlendFactor::src_alpha, platform::BlendFactor::one, 0xFF202020, 0xA0},
        {platform::BlendFactor::zero, platform::BlendFactor::src_color, 0xFF808080, 0x40},
    };
    int x = 0;
    for (const auto& c : cases) {
        device.set_blend(true, c.source, c.dest);
        const auto quad = Quad(static_cast<float>(x), 0, static_cast<float>(x + 4), 4, c.colour);
        device.draw_primitive(PrimitiveType::triangle_strip, quad.data(), 4);
        EXPECT_NEAR(static_cast<int>(At(x + 1, 1) & 0xFF), c.expected, 1) << x;
        x += 4;
    }
}

TEST_F(SoftwareDevice, LineStripAndViewport)
{
    device.set_viewport({0, 0, 8, 16});
    const TLVertex line[] = {{1, 1, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {12, 1, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    device.draw_primitive(PrimitiveType::line_strip, line, 2);
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(7, 1), 0xFFFFFFu);
    EXPECT_EQ(At(8, 1), 0x000080u);  // outside the viewport
}

}  // namespace
