// Texture controllers: the texture matrix (shift, scale and turn about the centre), the flip
// books (sequence and switcher) with their ranges, and what reaches the material.

#include "corvel/a3d/texture_animation.h"
#include "corvel/a3d/texture_transformation_controller.h"

#include "corvel/a3d/material.h"
#include "corvel/a3d/tests/a3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kovra::PtrRef;
using kovra::corvel::a3d::Material;
using kovra::corvel::a3d::TextureAnimationController;
using kovra::corvel::a3d::TextureSequence;
using kovra::corvel::a3d::TextureSwitcher;
using kovra::corvel::a3d::TextureTransformationController;
using kovra::g::Controller;
using kovra::g::Matrix4;

namespace {

struct UV {
    float u, v;
};

// z and w are both 1, so a shift takes effect whether the matrix holds it in its third or its
// fourth row.
UV apply(const Matrix4& m, UV p)
{
    const auto out = kovra::g::transform({p.u, p.v, 1, 1}, m);
    return {out.x, out.y};
}

}  // namespace

TEST(TextureTransformation, MatrixMovesScalesAndTurnsAboutTheCentre)
{
    using V = TextureTransformationController;
    // Offsets are subtracted: u 0.5 with offset 0.25 gives 0.25, and v 0.25 with offset -0.5 gives
    // 0.75. Scaling works on the distance from 0.5, so u 1 at scale 2 becomes 0.5 + 0.5 * 2 = 1.5.
    // A quarter turn sends a distance (x, y) from the centre to (y, -x): the corner (0.2, 0.9)
    // lies at (-0.3, 0.4), turns to (0.4, 0.3) and ends at (0.9, 0.8).
    const struct {
        const char* what;
        V::Value value;
        float setting;
        UV in, expect;
    } cases[] = {
        {"neutral", V::offset_u, 0, {0.3f, 0.7f}, {0.3f, 0.7f}},
        {"offset u", V::offset_u, 0.25f, {0.5f, 0.5f}, {0.25f, 0.5f}},
        {"offset v", V::offset_v, -0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {"scale u keeps the centre", V::scale_u, 2, {0.5f, 0.1f}, {0.5f, 0.1f}},
        {"scale u moves the edge", V::scale_u, 2, {1, 0.1f}, {1.5f, 0.1f}},
        {"quarter turn", V::angle, 1.5707964f, {1, 0.5f}, {0.5f, 0}},
        {"quarter turn of a corner", V::angle, 1.5707964f, {0.2f, 0.9f}, {0.9f, 0.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        V controller;
        controller.set_constant(c.value, c.setting);
        Matrix4 m;
        controller.build_texture_matrix(0, m);
        const UV got = apply(m, c.in);
        EXPECT_NEAR(got.u, c.expect.u, 1e-6);
        EXPECT_NEAR(got.v, c.expect.v, 1e-6);
    }
    // With nothing set the matrix must equal the identity exactly, not just within a tolerance.
    V neutral;
    Matrix4 identity;
    neutral.build_texture_matrix(0, identity);
    EXPECT_EQ(identity, Matrix4());
}

TEST(TextureTransformation, TracksWinOverConstantsAndReachTheMaterial)
{
    Material material;
    // The material owns the controller once it is added below; this plain pointer stays usable
    // because the material outlives its last use.
    auto* controller = new TextureTransformationController;
    controller->set_constant(TextureTransformationController::offset_u, 0.1f);
    auto& track = controller->track(TextureTransformationController::offset_u);
    // Keys are value first, then time: offset 0 at time 0 and offset 1 at time 2.
    track.insert({0, 0});
    track.insert({1, 2});
    track.set_time_range(0, 2);
    controller->take_time_range_from_tracks();
    material.add_controller(PtrRef<Controller>(controller));
    material.update(1);  // offset 0.5 from the track at local time 1
    // 0.75 - 0.5 = 0.25; the constant 0.1 would have given 0.65.
    EXPECT_NEAR(apply(material.texture_matrix(), {0.75f, 0}).u, 0.25f, 1e-6);

    // Empty tracks keep their stored default times, and those take part in the range.
    EXPECT_EQ(controller->time_begin(), 0);
    EXPECT_EQ(controller->time_end(), 2);
    TextureTransformationController empty;
    empty.take_time_range_from_tracks();
    // The untouched range is inverted, with its begin far above its end. Taking the smallest begin
    // and the largest end then lets a real track decide, as with 0 to 2 above. The end is the
    // smallest positive normal float, not the most negative one.
    EXPECT_EQ(empty.time_begin(), 100000.0f);
    EXPECT_EQ(empty.time_end(), std::numeric_limits<float>::min());

    // An update at time 0 would bring the offset back from 0.5 to 0, so an unchanged matrix shows
    // that the controller was skipped.
    controller->set_enabled(false);
    const Matrix4 before = material.texture_matrix();
    material.update(0);
    EXPECT_EQ(material.texture_matrix(), before);
}

TEST(TextureAnimation, SequenceFrames)
{
    TextureSequence ten;
    ten.set_frame_count(10);
    ten.set_fps(10);
    TextureSequence one;
    one.set_frame_count(1);
    // At 10 frames a second, time 0.25 is 2.5 frames in and shows frame 2; time 1.5 would be frame
    // 15 and stays on 9. Times before the start give frame 0, and a single frame is shown at any
    // time.
    const struct {
        const char* what;
        const TextureSequence& sequence;
        float t;
        int expect;
    } cases[] = {
        {"inside a frame", ten, 0.25f, 2}, {"last frame", ten, 0.99f, 9}, {"after the end", ten, 1.5f, 9},
        {"before the start", ten, -0.3f, 0}, {"one frame", one, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sequence.frame_at(c.t), c.expect) << c.what;
    EXPECT_FLOAT_EQ(ten.time_end(), 1.0f);
}

TEST(TextureAnimation, SwitcherFrames)
{
    TextureSwitcher switcher;
    switcher.add_key(0, 2);
    switcher.add_key(0.5f, 0);
    // add_key leaves the frame count alone, so it is set by hand here.
    switcher.set_frame_count(3);
    // A key holds until the next one, so frame 2 lasts up to 0.5; the first key also covers the
    // time before it.
    EXPECT_EQ(switcher.frame_at(0.2f), 2);
    EXPECT_EQ(switcher.frame_at(0.7f), 0);
    EXPECT_EQ(switcher.frame_at(-1), 2);
    switcher.set_frame_count(2);
    EXPECT_EQ(switcher.frame_at(0.2f), 1);  // kept below the frame count
    // Without keys the answer is frame 0, whatever the time.
    EXPECT_EQ(TextureSwitcher().frame_at(3), 0);
    EXPECT_EQ(TextureSwitcher().time_begin(), 0);
    // 1e12 rounded to the nearest float.
    EXPECT_EQ(TextureSwitcher().time_end(), 999999995904.0f);
}

// The highest frame is 4, so the count is 5, although there are two keys and two names. A count
// taken from either would cut frame 4 down to 1.
TEST(TextureAnimation, ReadSwitcherCountsItsFramesFromItsKeys)
{
    TextureSwitcher switcher;
    switcher.add_key(0, 4);
    switcher.add_key(1, 1);
    switcher.texture_names() = {"a", "b"};
    TextureSwitcher back;
    kovra::corvel::a3d::testing::QuietReader reader(
        kovra::corvel::a3d::testing::saved_bytes([&](auto& out) { switcher.save(out); }));
    back.load(reader.in);
    ASSERT_TRUE(reader.in);
    EXPECT_EQ(back.frame_count(), 5);
    EXPECT_EQ(back.frame_at(0.5f), 4);
    EXPECT_EQ(back.texture_names(), switcher.texture_names());
}

TEST(TextureAnimationController, LoopsOverTheAnimationsRange)
{
    Material material;
    for (const char* name : {"t0", "t1", "t2", "t3"})
        material.add_texture_name(name);
    kovra::corvel::a3d::testing::MemoryTextures textures;
    for (const char* name : {"t0", "t1", "t2", "t3"})
        textures.add_solid(name, 0xFF000000u);
    kovra::corvel::a3d::TextureCache cache;
    material.load_textures(textures, "", cache);

    auto sequence = std::make_shared<TextureSequence>();
    // Four frames at four a second, starting at 1, give the range 1 to 2.
    sequence->set_frame_count(4);
    sequence->set_fps(4);
    sequence->set_start_time(1);
    auto* controller = new TextureAnimationController;
    controller->set_animation(sequence);
    controller->take_time_range_from_animation();
    EXPECT_EQ(controller->time_begin(), 1);
    EXPECT_EQ(controller->time_end(), 2);
    material.add_controller(PtrRef<Controller>(controller));
    // The time into the sequence is 0.6, and 0.6 / 0.25 = 2.4 selects frame 2.
    material.update(2.6f);  // local time 1.6
    EXPECT_EQ(material.texture_index(), 2u);
    EXPECT_EQ(material.current_texture(), material.textures()[2]);
}

TEST(TextureAnimationController, WithoutAnimationItDoesNothing)
{
    Material material;
    // The material has no textures, yet the index stays 3: setting it does not check it against
    // the list.
    material.set_texture_index(3);
    auto* controller = new TextureAnimationController;
    // Without an animation the range becomes 0 to 0.
    controller->take_time_range_from_animation();
    EXPECT_EQ(controller->time_begin(), 0);
    EXPECT_EQ(controller->time_end(), 0);
    material.add_controller(PtrRef<Controller>(controller));
    material.update(1);
    EXPECT_EQ(material.texture_index(), 3u);
}
