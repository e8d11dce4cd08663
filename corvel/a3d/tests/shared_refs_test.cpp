// Shared tracks and texture animations through a stream: read back shared by the same
// handles with one owner, written once, and controllers whose stored target is their own
// material (written as a nested copy of it) read back owned once, driving their list's owner.

#include "base/io/ptr_ref_io.h"
#include "corvel/a3d/a3d_types.h"
#include "corvel/a3d/material.h"
#include "corvel/a3d/texture_animation.h"
#include "corvel/a3d/tests/a3d_test_support.h"

#include <gtest/gtest.h>

using kovra::PtrRef;
using kovra::corvel::a3d::AlphaController;
using kovra::corvel::a3d::Material;
using kovra::corvel::a3d::TextureAnimationController;
using kovra::corvel::a3d::TextureSequence;
using kovra::corvel::a3d::testing::QuietReader;
using kovra::corvel::a3d::testing::saved_bytes;
using kovra::g::Controller;
using kovra::g::FloatTrack;

namespace {

AlphaController* alpha_with(PtrRef<FloatTrack> track, float value = 0)
{
    auto* c = new AlphaController;
    c->set_track(std::move(track));
    c->set_value(value);
    return c;
}

template <class T>
std::vector<const T*> controllers_of(const Material& m)
{
    std::vector<const T*> out;
    for (const auto& entry : m.controllers())
        out.push_back(dynamic_cast<const T*>(entry.get()));
    return out;
}

}  // namespace

TEST(SharedReferences, ATrackSharedByTwoControllersComesBackSharedWithOneOwner)
{
    PtrRef<FloatTrack> track(new FloatTrack);
    track->insert({0.5f, 0});
    Material material;
    material.add_controller(PtrRef<Controller>(alpha_with(track)));
    material.add_controller(PtrRef<Controller>(alpha_with(track)));
    material.add_controller(PtrRef<Controller>(alpha_with({}, 0.3f)));  // no track

    Material back;
    {
        QuietReader reader(saved_bytes([&](auto& out) { material.save(out); }));
        back.load(reader.in);
        ASSERT_TRUE(reader.in);
        ASSERT_TRUE(reader.in.is_usable());
    }
    const auto read = controllers_of<AlphaController>(back);
    ASSERT_EQ(read.size(), 3u);
    ASSERT_TRUE(read[0] && read[1] && read[2]);
    EXPECT_FALSE(read[0]->track());
    EXPECT_EQ(read[0]->value(), 0.3f);
    ASSERT_TRUE(read[1]->track());
    EXPECT_EQ(read[1]->track().get(), read[2]->track().get());
    EXPECT_NE(read[1]->track().get(), track.get());
    EXPECT_EQ(read[1]->track().use_count(), 2);
    for (const auto* c : read)
        EXPECT_EQ(c->target(), &back);  // the list's owner, not the stored copy of it
}

TEST(SharedReferences, ASharedTrackIsWrittenOnce)
{
    // Writing a second controller that shares the first one's track costs two back-references,
    // as many bytes as a controller without track (two null references).
    const auto extra_bytes = [](bool share) {
        PtrRef<FloatTrack> track(new FloatTrack);
        track->insert({1, 0});
        AlphaController first;
        first.set_track(track);
        AlphaController second;
        if (share)
            second.set_track(track);
        const auto one = saved_bytes([&](auto& out) { out.write_object(&first); });
        const auto two = saved_bytes([&](auto& out) {
            out.write_object(&first);
            out.write_object(&second);
        });
        return two.size() - one.size();
    };
    EXPECT_EQ(extra_bytes(true), extra_bytes(false));
}

TEST(SharedReferences, TextureAnimationControllersShareOneOwner)
{
    auto sequence = std::make_shared<TextureSequence>();
    sequence->set_frame_count(3);
    Material material;
    for (int i = 0; i < 2; ++i) {
        auto* c = new TextureAnimationController;
        c->set_animation(sequence);
        material.add_controller(PtrRef<Controller>(c));
    }
    auto* lone = new TextureAnimationController;
    lone->set_animation(std::make_shared<TextureSequence>());
    material.add_controller(PtrRef<Controller>(lone));

    Material back;
    {
        QuietReader reader(saved_bytes([&](auto& out) { material.save(out); }));
        back.load(reader.in);
        ASSERT_TRUE(reader.in);
    }
    const auto read = controllers_of<TextureAnimationController>(back);
    ASSERT_EQ(read.size(), 3u);
    ASSERT_TRUE(read[0] && read[1] && read[2]);
    EXPECT_NE(read[0]->animation(), read[1]->animation());
    EXPECT_EQ(read[1]->animation(), read[2]->animation());
    EXPECT_EQ(read[1]->animation().use_count(), 2);
    const auto* frames = dynamic_cast<const TextureSequence*>(read[1]->animation().get());
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->frame_count(), 3);
}

TEST(SharedReferences, AControllerNamedInTwoListsIsOwnedOnce)
{
    // The stored target of a material's controller is the material itself, which the stream
    // holds a second time, nested, with the same controllers in its list. Reading the outer
    // material must leave each controller owned through one counting block.
    Material material;
    material.add_controller(PtrRef<Controller>(alpha_with({}, 0.25f)));
    material.add_controller(PtrRef<Controller>(alpha_with({}, 0.75f)));
    const std::string bytes = saved_bytes([&](auto& out) { material.save(out); });
    for (int round = 0; round < 2; ++round) {
        Material back;
        {
            QuietReader reader(bytes);
            back.load(reader.in);
            ASSERT_TRUE(reader.in);
        }
        // The stream is gone; the controllers live on in the list and drive its owner.
        ASSERT_EQ(back.controllers().size(), 2u);
        for (const auto& entry : back.controllers())
            EXPECT_EQ(entry.use_count(), 1);
        back.update(0);
        EXPECT_EQ(back.alpha(), 0.25f);  // the last in the list acts last
    }
}
