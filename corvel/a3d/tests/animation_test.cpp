// Playing and drawing an animation: triangles built once per time, static mesh before morph,
// morph frames and their blending, depth order, large meshes drawn whole, opacity, bounds,
// pixels, duration and damaged meshes left out.

#include "corvel/a3d/animation.h"

#include "corvel/a3d/tests/a3d_test_support.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"

#include <gtest/gtest.h>

using kovra::PtrRef;
using kovra::corvel::a3d::Animation;
using kovra::corvel::a3d::MeshObject;
using kovra::corvel::a3d::Vertex;
using kovra::corvel::a3d::testing::describe;
using kovra::corvel::a3d::testing::MemoryTextures;
using kovra::g::Controller;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class CountingController final : public Controller {
public:
    // The count is borrowed and is touched only by update, so a null pointer will do where a test
    // merely asks for time ranges.
    explicit CountingController(int* count) : m_count(count) {}
    void update(float) override { ++*m_count; }

private:
    int* m_count;
};

void load_textures(Animation& animation, MemoryTextures& textures)
{
    // Call this before drawing or reading pixels: describe only names the textures, and a material
    // whose texture is not loaded draws nothing.
    for (MeshObject& object : animation.objects())
        object.material.load_textures(textures, "", animation.texture_cache());
}

// The same colour but for the rasteriser's rounding (its colour products lose up to a step).
bool near(std::uint32_t rgb, std::uint32_t expect)
{
    for (int shift = 0; shift < 24; shift += 8) {
        // Compares the three low bytes one by one and ignores the top byte, so a colour with alpha
        // can be held against one without. A step of 2 in a channel still passes, 3 does not.
        const int a = static_cast<int>((rgb >> shift) & 0xFF), b = static_cast<int>((expect >> shift) & 0xFF);
        if (a - b > 2 || b - a > 2)
            return false;
    }
    return true;
}

struct Canvas {
    Canvas(int w, int h) : image(nullptr)
    {
        // The rasteriser's table has to be set up before the first triangle is drawn; tests that
        // read pixels without a Canvas make this call themselves.
        Tulo::InitRasterizerTable();
        image.SetSize(w, h);
        image.ClearToTransparent();
    }
    // Drops the alpha byte, so expected values are written as plain 0xRRGGBB. The coordinates are
    // not checked and must lie inside the image.
    std::uint32_t rgb(int x, int y) { return image.GetBits()[y * image.GetWidth() + x] & 0x00FFFFFFu; }
    Tulo::MemoryImage image;
};

MemoryTextures red_and_blue()
{
    MemoryTextures textures;
    textures.add_solid("red", kRed);
    textures.add_solid("blue", kBlue);
    return textures;
}

// A morph of three one-vertex-each frames with keys at 0, 1 and 2 naming frames 0, 1, 2.
MeshObject morph_object(std::uint32_t c0, std::uint32_t c1, std::uint32_t c2)
{
    MeshObject o;
    const std::uint32_t colors[3] = {c0, c1, c2};
    for (int f = 0; f < 3; ++f) {
        std::vector<Vertex> frame(3);
        // Vertex k of frame f stands at x = 10f + k, so vertex 2 passes through 2, 12 and 22. Its
        // x alone shows which frames were used and in what proportion.
        for (int k = 0; k < 3; ++k)
            frame[k].position = {static_cast<float>(10 * f + k), 0, 0};
        // Only the last vertex carries the colour under test, which is why the blending test looks
        // at v[2].
        frame[2].color = colors[f];
        o.morph.frames().push_back(frame);
        // A key is written value first, then time: frame f at time f.
        o.morph.keys().insert({f, static_cast<float>(f)});
    }
    o.morph.indices() = {0, 1, 2};
    return o;
}

}  // namespace

TEST(Animation, TheSameTimeBuildsOnce)
{
    auto animation = describe("object a\n texture red\n quad 0 0 1 -1\n");
    int updates = 0;
    // The controller counts how often the material is updated, and so how often the chunks are
    // really rebuilt.
    animation->objects()[0].material.add_controller(PtrRef<Controller>(new CountingController(&updates)));
    animation->get_render_chunks(1);
    animation->get_render_chunks(1);
    EXPECT_EQ(updates, 1);
    (void)animation->dimensions(1);
    // Asking for the bounds goes through the same once-per-time build, so at a time already built
    // it costs no further update.
    EXPECT_EQ(updates, 1);
    animation->get_render_chunks(2);
    EXPECT_EQ(updates, 2);
}

TEST(Animation, StaticMeshWinsOverTheMorph)
{
    // The two quads differ in size, so the corner checked below tells them apart: y is 4 from the
    // static mesh and would be 8 from the morph.
    auto animation = describe("object a\n quad 0 0 4 -4\n morph_quad 0 0 8 -8\n morph_keys 0 0\n");
    animation->get_render_chunks(0);
    ASSERT_EQ(animation->render_chunks().size(), 1u);
    const auto& vertices = animation->render_chunks().begin()->second.vertices;
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(vertices[3].x, 0);  // the quad's third corner: (0, -4) in the model, y 4 on screen
    EXPECT_EQ(vertices[3].y, 4);
}

TEST(Animation, MorphFramesAtAndBetweenTheKeys)
{
    // Vertex 2 has x 2, 12, 22 and colours 0xFF, 0xFD, 0xFFFFFFFF in the three frames. At 0.5 that
    // gives x (2 + 12) / 2 = 7 and colour (255 + 253) / 2 = 254 = 0xFE. At 1.5 white counts as -1,
    // so the colour is (253 - 1) / 2 = 126 = 0x7E; blending channel by channel would give a
    // different result.
    const struct {
        const char* what;
        float morph_time;
        float x;
        std::uint32_t color;
    } cases[] = {
        {"before the first key", -1, 2, 0xFFu},
        {"on a key: that key's frame", 1, 12, 0xFDu},
        {"half way: colours blend as signed numbers", 0.5f, 7, 0xFEu},
        {"at the last key", 2, 22, 0xFFFFFFFFu},
        {"after the last key", 9, 22, 0xFFFFFFFFu},
        {"a colour and white blend as numbers, not by channel", 1.5f, 17, 0x7Eu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Animation animation;
        animation.objects().push_back(morph_object(0xFFu, 0xFDu, 0xFFFFFFFFu));
        // No controller drives the morph here, so the time set by hand survives the build at
        // animation time 0.
        animation.objects()[0].morph.set_morph_time(c.morph_time);
        animation.get_render_chunks(0);
        ASSERT_EQ(animation.render_chunks().size(), 1u);
        const auto& v = animation.render_chunks().begin()->second.vertices;
        ASSERT_EQ(v.size(), 3u);
        EXPECT_FLOAT_EQ(v[2].x, c.x);
        EXPECT_EQ(v[2].color, c.color);
    }
}

TEST(Animation, DamagedMeshesAreLeftOut)
{
    Animation animation;
    MeshObject bad_index;
    bad_index.mesh.vertices.resize(3);
    // Index 3 points just past the three vertices, the smallest possible overrun.
    bad_index.mesh.indices = {0, 1, 3};
    MeshObject bad_key = morph_object(0, 0, 0);
    bad_key.morph.keys().insert({7, 5});
    // Time 6 lies after the last key, at 5, so that key alone picks the frame, and it names one
    // that does not exist.
    bad_key.morph.set_morph_time(6);  // key naming frame 7 of 3
    MeshObject short_frame = morph_object(0, 0, 0);
    short_frame.morph.frames()[1].resize(2);
    // Half way between keys 0 and 1 the blend needs both frames, and frame 1 has two vertices
    // against three in frame 0.
    short_frame.morph.set_morph_time(0.5f);
    MeshObject no_keys = morph_object(0, 0, 0);
    // The frames and indices are still there, but without keys nothing says which frame to show.
    no_keys.morph.keys() = {};
    MeshObject fine = morph_object(0, 0, 0);
    // The objects are moved in this order, so the sound one ends up at index 4. The material's
    // address identifies it below, which shows that the damaged ones neither drew nor stopped the
    // rest.
    for (MeshObject* o : {&bad_index, &bad_key, &short_frame, &no_keys, &fine})
        animation.objects().push_back(std::move(*o));
    animation.get_render_chunks(0);
    ASSERT_EQ(animation.render_chunks().size(), 1u);
    EXPECT_EQ(animation.render_chunks().begin()->second.material, &animation.objects()[4].material);
}

TEST(Animation, DeeperChunksAreDrawnLastAndEqualDepthsInObjectOrder)
{
    MemoryTextures textures = red_and_blue();
    // In the second case red comes first in the list and would be covered if order alone decided.
    // The quad at -5 counts as the deeper one and is drawn last, over the blue one at 5.
    const struct {
        const char* what;
        const char* description;
        std::uint32_t expect;
    } cases[] = {
        {"equal depth: the later object on top", "object a\n texture red\n quad 0 0 8 -8\nobject b\n texture blue\n quad 0 0 8 -8\n", kBlue & 0xFFFFFF},
        {"the greater depth on top", "object a\n texture red\n quad 0 0 8 -8 -5\nobject b\n texture blue\n quad 0 0 8 -8 5\n", kRed & 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto animation = describe(c.description);
        load_textures(*animation, textures);
        Canvas canvas(8, 8);
        Tulo::Graphics g(&canvas.image);
        // Both quads fill the whole canvas, so one pixel in the middle is enough to show which was
        // drawn last.
        animation->render(&g, 0, 0, 0);
        EXPECT_TRUE(near(canvas.rgb(4, 4), c.expect)) << std::hex << canvas.rgb(4, 4);
    }
}

TEST(Animation, MeshesOfManyTrianglesAreDrawnWhole)
{
    // 51 x 50 cells: 5100 triangles in one chunk, more than one call to the drawing context
    // takes. They cover what one quad of the same size covers.
    MemoryTextures textures = red_and_blue();
    // Draws one description on a fresh canvas of exactly the mesh's size and counts the red
    // pixels. A batch of triangles lost on the way would leave a hole and lower the count.
    const auto covered = [&](const char* description) {
        auto animation = describe(description);
        load_textures(*animation, textures);
        Canvas canvas(102, 50);
        Tulo::Graphics g(&canvas.image);
        animation->render(&g, 0, 0, 0);
        int red = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 102; ++x)
                red += near(canvas.rgb(x, y), kRed);
        return red;
    };
    const int quad = covered("object a\n texture red\n quad 0 0 102 -50\n");
    // The full area is 102 * 50 = 5100 pixels; the bound of 4800 leaves room for edge pixels.
    // Without this check two empty pictures would also compare equal.
    EXPECT_GT(quad, 100 * 48);
    // Each grid cell is 2 by 1 pixels, so even a single missing cell would change the count.
    EXPECT_EQ(covered("object a\n texture red\n grid 0 0 102 -50 51 50\n"), quad);
}

TEST(Animation, OpacityBecomesTheColoursAlphaAndTheContextIsPutBack)
{
    // Opacity is held to 0..1, scaled by 255 and cut to a whole number: 0.5 gives 127.5 and so
    // 127, 2.0 gives 255 and -1 gives 0.
    const struct {
        float alpha;
        int expect;
    } cases[] = {{0.5f, 127}, {1.0f, 255}, {0, 0}, {2.0f, 255}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        // Additive blending makes the material want another draw mode than the one set below, so
        // the check that the mode is put back means something.
        auto animation = describe("object a\n texture red\n quad 0 0 2 -2\n blend additive\n");
        animation->objects()[0].material.set_alpha(c.alpha);
        MemoryTextures textures = red_and_blue();
        load_textures(*animation, textures);
        Canvas canvas(2, 2);
        Tulo::Graphics g(&canvas.image);
        g.SetDrawMode(Tulo::DrawMode::normal);
        g.SetTintImages(false);
        animation->render(&g, 0, 0, 0);
        // The colour is the exception: it is not put back, and its alpha after rendering is how
        // the test sees the opacity that was used.
        EXPECT_EQ(g.GetColor().GetAlpha(), c.expect);
        EXPECT_EQ(g.GetDrawMode(), Tulo::DrawMode::normal);
        EXPECT_FALSE(g.GetTintImages());
    }
}

TEST(Animation, BoundsAndPixels)
{
    auto animation = describe("object a\n texture red\n quad 2 -1 6 -5\n");
    MemoryTextures textures = red_and_blue();
    load_textures(*animation, textures);
    Tulo::InitRasterizerTable();
    // The y axis turns over between model and screen: -1 and -5 in the model become top 1 and
    // bottom 5.
    EXPECT_EQ(animation->dimensions(0), (kovra::math::Rect2<float>(2, 1, 6, 5)));
    EXPECT_TRUE(near(animation->get_pixel({3, 2}, 0), kRed));
    // The bounds are half open. Left and top belong to them, right and bottom do not, so x 6 and y
    // 5 already give 0.
    EXPECT_EQ(animation->get_pixel({6, 2}, 0), 0u);  // right edge: outside the bounds
    EXPECT_EQ(animation->get_pixel({3, 5}, 0), 0u);  // bottom edge
    EXPECT_EQ(animation->get_pixel({0, 0}, 0), 0u);

    Animation empty;
    // With nothing to measure, the bounds keep their inverted start values, left greater than
    // right and top greater than bottom. No point lies inside, so callers must not take a width or
    // height from them unchecked.
    EXPECT_EQ(empty.dimensions(0), (kovra::math::Rect2<float>(9999999.0f, 9999999.0f, -999999.0f, -999999.0f)));
    EXPECT_EQ(empty.get_pixel({0, 0}, 0), 0u);
    EXPECT_EQ(empty.duration(), 0);
}

TEST(Animation, MaterialsWithoutTextureCountForTheBoundsButDrawNothing)
{
    auto animation = describe("object a\n texture missing\n quad 0 0 2 -2\n");
    // The store is empty, so the name in the description finds no texture.
    MemoryTextures textures;
    load_textures(*animation, textures);
    Tulo::InitRasterizerTable();
    EXPECT_EQ(animation->dimensions(0), (kovra::math::Rect2<float>(0, 0, 2, 2)));
    // The point is well inside the bounds, so the 0 comes from the missing texture and not from
    // the bounds check.
    EXPECT_EQ(animation->get_pixel({1, 1}, 0), 0u);
}

TEST(Animation, DurationSpansEveryControllersRange)
{
    Animation animation;
    animation.objects().emplace_back();
    MeshObject& o = animation.objects().back();
    o.transformation.set_time_begin(2);
    o.transformation.set_time_end(5);
    // These controllers have no counter, so this test must never update the animation; asking for
    // the duration only reads their time ranges.
    auto* a = new CountingController(nullptr);
    a->set_time_begin(1);
    a->set_time_end(4);
    auto* none = new CountingController(nullptr);
    none->set_time_begin(-30);
    none->set_time_end(-30);  // a range of no length is left out
    o.material.add_controller(PtrRef<Controller>(a));
    o.morph.add_controller(PtrRef<Controller>(none));
    // From the earliest begin, 1 on the material, to the latest end, 5 on the transformation, is
    // 4. If the range at -30 counted, the result would be 35.
    EXPECT_FLOAT_EQ(animation.duration(), 4);

    o.transformation.set_time_begin(-3);
    o.transformation.set_time_end(0);
    a->set_time_end(-1);
    EXPECT_EQ(animation.duration(), 0);  // every range ends at 0 or before
}

TEST(Animation, ACopyPlaysOnItsOwn)
{
    auto animation = describe("object a\n texture red\n quad 0 0 2 -2\n alpha_keys clamp 0 0 1 1\n");
    const Animation copy(*animation);
    Animation& played = const_cast<Animation&>(copy);
    played.get_render_chunks(0.5f);
    animation->get_render_chunks(1);
    // Opacity equals time here, so 0.5 in the copy and 1 in the original show that each has its
    // own controllers acting on its own materials.
    EXPECT_FLOAT_EQ(played.objects()[0].material.alpha(), 0.5f);
    EXPECT_FLOAT_EQ(animation->objects()[0].material.alpha(), 1);
    // Chunks point at materials, so a copy's chunks must point into the copy's own objects. A
    // pointer into the original would show the wrong opacity, and would dangle once the original
    // is gone.
    EXPECT_EQ(played.render_chunks().begin()->second.material, &played.objects()[0].material);
}
