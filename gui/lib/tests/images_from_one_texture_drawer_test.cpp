/*
 * Tests a drawer that collects textured rectangles, groups neighbours of the same texture into
 * packets and draws each packet as a triangle list. The target records the lists instead of
 * rasterising them, so grouping, vertex order, colours and draw modes can be read back. Items stay
 * in the drawer after draw until clear is called. The last test covers the step before, in which
 * the state of an animation spot is turned into an item.
 */
#include "gui/lib/images_from_one_texture_drawer.h"

#include "base/testing/log_capture.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovra::game::gui {
namespace {

using Item = ImagesFromOneTextureDrawer::Item;

// Records each triangle list drawn: texture, draw mode and vertices.
class TriangleTarget final : public Tulo::Image {
public:
    TriangleTarget()
    {
        mWidth = 200;
        mHeight = 200;
    }
    struct Call {
        Tulo::Image* texture;
        int mode;
        std::vector<Tulo::TriVertex> vertices;
    };
    void DrawTrianglesTex(Tulo::Image* src, const Tulo::TriVertex* triangles, int count, const Tulo::Rect&,
                          const Tulo::Color&, Tulo::DrawMode drawMode, float, float, bool) override
    {
        // The count is in triangles, so three vertices are copied for each; the copy stays
        // readable whatever the drawer does with its buffer afterwards.
        calls.push_back({src, static_cast<int>(drawMode), {triangles, triangles + 3 * count}});
    }
    std::vector<Call> calls;
};

// Has a size but no pixels: the drawer needs the size to turn pixel coordinates into texture
// coordinates.
struct Texture final : Tulo::Image {
    Texture(int w, int h)
    {
        mWidth = w;
        mHeight = h;
    }
};

// An item showing the 10 x 20 pixels at the texture's top-left corner.
Item item(Tulo::Image* texture, float x = 0, float y = 0)
{
    Item i;
    i.texture = texture;
    i.x0 = 0, i.y0 = 0, i.x1 = 10, i.y1 = 20;
    i.position = {x, y};
    return i;
}

TEST(ImagesFromOneTextureDrawer, PacketsAreRunsOfOneTexture)
{
    Texture a(40, 40), b(40, 40);
    // Only neighbours are joined, which keeps the drawing order: a, a, b, a makes three packets,
    // not two. An item without a texture is dropped and doesn't break a run, so a, null, a is one
    // packet of two.
    const struct {
        std::vector<Tulo::Image*> textures;
        std::vector<Tulo::Image*> packets;
        std::vector<std::size_t> sizes;
    } cases[] = {
        {{&a, &a, &b, &a}, {&a, &b, &a}, {2, 1, 1}},
        {{&a, nullptr, &a}, {&a}, {2}},
        {{nullptr, nullptr}, {}, {}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        const kovra::testing::LogCapture log;
        ImagesFromOneTextureDrawer drawer;
        for (Tulo::Image* t : c.textures)
            drawer.add_item(item(t));
        TriangleTarget target;
        Tulo::Graphics g(&target);
        drawer.draw(g);
        ASSERT_EQ(drawer.packets().size(), c.packets.size());
        ASSERT_EQ(target.calls.size(), c.packets.size());
        for (std::size_t i = 0; i < c.packets.size(); ++i) {
            EXPECT_EQ(drawer.packets()[i].texture, c.packets[i]);
            EXPECT_EQ(drawer.packets()[i].items.size(), c.sizes[i]);
            EXPECT_EQ(target.calls[i].texture, c.packets[i]);
            // Two triangles of three vertices for each item.
            EXPECT_EQ(target.calls[i].vertices.size(), 6 * c.sizes[i]);
        }
        EXPECT_EQ(log.count("EXPECT"), 0) << log.text();
    }
}

TEST(ImagesFromOneTextureDrawer, QuadsOfTwoTrianglesWithTheItemsAlpha)
{
    Texture texture(40, 80);
    ImagesFromOneTextureDrawer drawer;
    Item translucent = item(&texture, 5, 6);
    translucent.alpha = 128;
    drawer.add_item(translucent);
    TriangleTarget target;
    Tulo::Graphics g(&target);
    drawer.draw(g);
    ASSERT_EQ(target.calls.size(), 1u);
    const auto& v = target.calls[0].vertices;
    // Position x, y and then texture u, v. The right edge is 5 + 10 = 15 with u = 10 / 40, the
    // lower edge 6 + 20 = 26 with v = 20 / 80; both give 0.25.
    const float expected[6][4] = {{5, 6, 0, 0}, {15, 6, 0.25f, 0}, {5, 26, 0, 0.25f},
                                  {15, 6, 0.25f, 0}, {5, 26, 0, 0.25f}, {15, 26, 0.25f, 0.25f}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].x, expected[i][0]);
        EXPECT_EQ(v[i].y, expected[i][1]);
        EXPECT_EQ(v[i].u, expected[i][2]);
        EXPECT_EQ(v[i].v, expected[i][3]);
        // White with the item's alpha in the top byte: 128 is 0x80.
        EXPECT_EQ(v[i].color, 0x80FFFFFFu);
    }
    // The next frame's opaque item takes the context's colour, whatever the buffer held.
    drawer.clear();
    drawer.add_item(item(&texture, 5, 6));
    target.calls.clear();
    drawer.draw(g);
    for (const auto& vertex : target.calls.at(0).vertices)
        EXPECT_EQ(vertex.color, 0u);
}

TEST(ImagesFromOneTextureDrawer, AdditiveItemsDrawInTheirOwnCallAfterTheNormalOnes)
{
    Texture texture(40, 40);
    ImagesFromOneTextureDrawer drawer;
    Item glow = item(&texture);
    glow.additive = true;
    drawer.add_item(glow);
    TriangleTarget target;
    Tulo::Graphics g(&target);
    g.SetDrawMode(Tulo::DrawMode::normal);
    const kovra::testing::LogCapture log;
    drawer.draw(g);
    // No empty call is made for the normal items when there are none.
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].mode, 1);
    // The additive mode must not leak into whatever is drawn next with this context.
    EXPECT_EQ(g.GetDrawMode(), Tulo::DrawMode::normal);
    EXPECT_EQ(log.count("DrawTrianglesTex в software draw_mode игнорирует"), 1);

    // The drawer wasn't cleared, so the glow added first is still in it; the normal item added now
    // is nevertheless drawn before it.
    drawer.add_item(item(&texture));
    target.calls.clear();
    drawer.draw(g);
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0].mode, 0);
    EXPECT_EQ(target.calls[1].mode, 1);
}

TEST(ImagesFromOneTextureDrawer, ScaleAboutTheCentreAndTurnAboutThePivot)
{
    Texture texture(10, 20);
    Item turned = item(&texture, 100, 100);
    turned.scale = 2.0f;
    turned.angle = 1.5707964f;
    turned.pivot = {5, 10};
    // The packet is built by hand, so the geometry is tested without a target or a context.
    ImagesFromOneTextureDrawer::Packet packet{&texture, {turned}};
    std::vector<lib::TexturedVertex> normal, additive;
    ImagesFromOneTextureDrawer::create_triangles(packet, normal, additive);
    ASSERT_EQ(normal.size(), 6u);
    // Scaled about the centre (105, 110) to (95, 90)-(115, 130), then turned a quarter about
    // (95, 90) + 2 * (5, 10) = (105, 110): the top-left goes to the top-right.
    const float expected[6][2] = {{125, 100}, {125, 120}, {85, 100}, {125, 120}, {85, 100}, {85, 120}};
    // The quarter turn takes an offset (x, y) from the pivot to (-y, x): the top-left at (-10,
    // -20) goes to (20, -10), which is (125, 100). The tolerance covers the rounded angle.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(normal[i].x, expected[i][0], 1e-3);
        EXPECT_NEAR(normal[i].y, expected[i][1], 1e-3);
    }
    // Both triangles must share the corners of their common edge exactly, not just nearly, or a
    // seam could show between them.
    EXPECT_EQ(normal[3].x, normal[1].x);
    EXPECT_EQ(normal[4].y, normal[2].y);
}

TEST(ImagesFromOneTextureDrawer, ItemsFromSpots)
{
    Texture strip(64, 32);
    Item from_spot;
    // An item may be reused, so init_item has to drop an earlier holder, which has nothing to do
    // with the new texture.
    from_spot.holder = std::make_shared<int>(3);
    images_drawer::SpotState spot{&strip, 16, 0, 16, 32, {7.5f, 8.25f}, 0.5f, 1.5f, 0.5f, true};
    images_drawer::init_item(from_spot, spot);
    EXPECT_EQ(from_spot.texture, &strip);
    EXPECT_FALSE(from_spot.holder);
    EXPECT_EQ(from_spot.x0, 16.0f);
    // The frame comes as a corner and a size, the item wants edges: 16 + 16 = 32. The pivot is
    // half the frame's size.
    EXPECT_EQ(from_spot.x1, 32.0f);
    EXPECT_EQ(from_spot.y1, 32.0f);
    EXPECT_EQ(from_spot.position, math::Point2<float>(7.5f, 8.25f));
    EXPECT_EQ(from_spot.pivot, math::Point2<float>(8, 16));
    EXPECT_EQ(from_spot.angle, 0.5f);
    EXPECT_EQ(from_spot.scale, 1.5f);
    // 0.5 * 255 = 127.5, truncated.
    EXPECT_EQ(from_spot.alpha, 127);
    EXPECT_TRUE(from_spot.additive);

    Item untouched = item(nullptr, 3, 4);
    // A state without an animation leaves the item as it was, so the caller has to check for a
    // missing texture itself.
    images_drawer::init_item(untouched, {});
    EXPECT_EQ(untouched.position, math::Point2<float>(3, 4));
}

}  // namespace
}  // namespace kovra::game::gui
