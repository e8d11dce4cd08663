// Key tracks: values between and outside the keys, spherical interpolation, and the stored
// forms (with and without version word, appending and replacing, cut records).

#include "corvel/a3d/key_tracks.h"

#include "corvel/a3d/tests/a3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using kovra::corvel::a3d::testing::Bytes;
using kovra::corvel::a3d::testing::QuietReader;
using kovra::g::DiscreteKey;
using kovra::g::FloatTrack;
using kovra::g::FrameTrack;
using kovra::g::QuaternionTrack;
using kovra::math::Quaternion;

namespace {

// Callers list pairs as time then value, the way a curve is read; insert wants value then time,
// hence the swap.
FloatTrack float_track(std::initializer_list<std::pair<float, float>> time_value)
{
    FloatTrack track;
    for (auto [t, v] : time_value)
        track.insert({v, t});
    return track;
}

}  // namespace

TEST(KeyTrack, ValuesBetweenAndOutsideTheKeys)
{
    // At time 1 the first track is half way from 10 to 30, so 20. Outside the keys the nearest end
    // value holds; nothing is extended along the slope.
    const FloatTrack two = float_track({{0, 10}, {2, 30}});
    const FloatTrack one = float_track({{5, 7}});
    // Discrete keys are not blended: 3 holds from time 0 right up to time 1, where 5 takes over.
    // Before the first key the first value is used.
    FrameTrack steps;
    steps.add_key(DiscreteKey<int>{3, 0});
    steps.add_key(DiscreteKey<int>{5, 1});
    const struct {
        const char* what;
        float got;
        float expect;
    } cases[] = {
        {"between", two.value_at(1), 20},
        {"before the first", two.value_at(-5), 10},
        {"on the last", two.value_at(2), 30},
        {"after the last", two.value_at(7), 30},
        {"one key before", one.value_at(-100), 7},
        {"one key after", one.value_at(100), 7},
        {"step before the second", static_cast<float>(steps.value_at(0.99f)), 3},
        {"step on the second", static_cast<float>(steps.value_at(1)), 5},
        {"step before the first", static_cast<float>(steps.value_at(-1)), 3},
        {"no keys", FloatTrack().value_at(3), 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.got, c.expect) << c.what;
}

TEST(KeyTrack, QuaternionsTakeTheShorterArc)
{
    const auto track = [](Quaternion<float> a, Quaternion<float> b) {
        QuaternionTrack t;
        t.insert({a, 0});
        t.insert({b, 1});
        return t;
    };
    // A quaternion and its negative are the same rotation, so the shorter arc between these two
    // has no length and the result must stay at the start value throughout.
    const QuaternionTrack opposite = track({0, 0, 0, 1}, {0, 0, 0, -1});
    // These two are 90 degrees apart as four-dimensional vectors. A quarter of the way is 22.5
    // degrees, with sine 0.38268 and cosine 0.92388. A straight blend brought back to unit length
    // would give about 0.316 and 0.949, so this case, unlike half way, tells the two methods
    // apart.
    const QuaternionTrack quarter = track({0, 0, 0, 1}, {0, 0, 1, 0});
    const struct {
        const char* what;
        Quaternion<float> got;
        Quaternion<float> expect;
    } cases[] = {
        {"opposite signs, u 0.3", opposite.value_at(0.3f), {0, 0, 0, 1}},
        {"opposite signs, u 0.8", opposite.value_at(0.8f), {0, 0, 0, 1}},
        {"half way", quarter.value_at(0.5f), {0, 0, 0.70710677f, 0.70710677f}},
        {"a quarter", quarter.value_at(0.25f), {0, 0, 0.38268343f, 0.92387953f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got.x(), c.expect.x(), 1e-6);
        EXPECT_NEAR(c.got.y(), c.expect.y(), 1e-6);
        EXPECT_NEAR(c.got.z(), c.expect.z(), 1e-6);
        EXPECT_NEAR(c.got.w(), c.expect.w(), 1e-6);
    }
}

TEST(KeyTrack, StoredFormsAndTheKeysTheyLeave)
{
    // Gives the keys back as time and value, the order the expectations are written in.
    const auto keys_of = [](const FloatTrack& t) {
        std::vector<std::pair<float, float>> out;
        for (const auto& k : t.keys())
            out.emplace_back(k.time, k.value);
        return out;
    };
    using Keys = std::vector<std::pair<float, float>>;
    // A record holds an optional version word, the smallest and largest time, the key count, then
    // value and time for each key. The track already holds 9 at time 1, so a pair {1, 9} in the
    // expected keys means the load added to it, and its absence means the load replaced it.
    const struct {
        const char* what;
        std::string bytes;
        Keys expect;
        bool good;
    } cases[] = {
        {"current form replaces the keys held",
         Bytes().u32(0xFFFFFF01).floats({0, 2}).u32(2).floats({10, 0, 30, 2}).text(), {{0, 10}, {2, 30}}, true},
        {"explicit older version adds to the keys held",
         Bytes().u32(0xFFFFFF00).floats({0, 2}).u32(1).floats({10, 0}).text(), {{0, 10}, {1, 9}}, true},
        {"no version word: starts with the time 0.0 and adds",
         Bytes().floats({0, 2}).u32(1).floats({10, 0}).text(), {{0, 10}, {1, 9}}, true},
        {"keys of one time: the first stays",
         Bytes().u32(0xFFFFFF01).floats({0, 2}).u32(2).floats({10, 0, 99, 0}).text(), {{0, 10}}, true},
        {"cut inside the second key: the first stays",
         Bytes().u32(0xFFFFFF01).floats({0, 2}).u32(2).floats({10, 0, 30}).text(), {{0, 10}}, false},
        {"a count far past the bytes: the keys there stay",
         Bytes().u32(0xFFFFFF01).floats({0, 2}).u32(0xFFFFFFF0).floats({10, 0}).text(), {{0, 10}}, false},
    };
    // In the last two cases the stream fails, yet the keys read in full are kept and the old key
    // is gone. The loop has to stop when the bytes run out, whatever the count says.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FloatTrack track = float_track({{1, 9}});
        QuietReader reader(c.bytes);
        track.load(reader.in);
        EXPECT_EQ(keys_of(track), c.expect);
        EXPECT_EQ(static_cast<bool>(reader.in), c.good);
        // The range comes from the record, not from the keys: with one key at time 0 the largest
        // time is still 2. It is checked only for complete records.
        if (c.good) {
            EXPECT_EQ(track.time_min(), 0);
            EXPECT_EQ(track.time_max(), 2);
        }
    }
}

TEST(KeyTrack, SavedRecordReadsBackAndKeepsItsStoredTimes)
{
    FloatTrack track = float_track({{0.5f, 1}, {1.5f, -2}});
    // The keys span 0.5 to 1.5, so -3 and 8 could not come back if saving or loading worked the
    // range out again.
    track.set_time_range(-3, 8);  // stored times, not derived from the keys
    const std::string bytes = kovra::corvel::a3d::testing::saved_bytes([&](auto& out) { track.save(out); });
    EXPECT_EQ(bytes, Bytes().u32(0xFFFFFF01).floats({-3, 8}).u32(2).floats({1, 0.5f, -2, 1.5f}).text());
    FloatTrack back;
    QuietReader reader(bytes);
    back.load(reader.in);
    EXPECT_EQ(back.time_min(), -3);
    EXPECT_EQ(back.time_max(), 8);
    // Half way between 1 and -2.
    EXPECT_FLOAT_EQ(back.value_at(1), -0.5f);
}

TEST(KeyTrack, DiscreteTrackRecordAndEditing)
{
    FrameTrack track;
    track.add_key({4, 0.5f});
    track.add_key({2, 1.5f});
    // Adding keys by add_key sets the range from their times, with no separate call.
    EXPECT_EQ(track.time_min(), 0.5f);
    EXPECT_EQ(track.time_max(), 1.5f);
    const std::string bytes = kovra::corvel::a3d::testing::saved_bytes([&](auto& out) { track.save(out); });
    // This record differs from that of the float track: it opens with a single zero byte where the
    // other has its version word, and its values are whole numbers. Range, count and the order of
    // value before time are the same.
    EXPECT_EQ(bytes, Bytes().u8(0).floats({0.5f, 1.5f}).u32(2).u32(4).f32(0.5f).u32(2).f32(1.5f).text());
    FrameTrack back;
    QuietReader reader(bytes);
    back.load(reader.in);
    // Time 1 lies between the keys at 0.5 and 1.5, so the earlier value, 4, still holds.
    EXPECT_EQ(back.value_at(1), 4);
    back.clear();
    EXPECT_TRUE(back.empty());
    // Clearing resets the range along with the keys; otherwise the old 0.5 and 1.5 would outlive
    // them.
    EXPECT_EQ(back.time_min(), 0);
    EXPECT_EQ(back.time_max(), 0);
}
