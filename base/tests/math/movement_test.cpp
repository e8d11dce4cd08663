/*
 * Checks a value that moves towards a target with limited speed and acceleration, and the
 * parameters that set those limits. A test calls start, which fixes the direction and clears old
 * state, then update with a time step until finished is set. Two tests go through run_to_end and
 * judge the recorded path, the others look at the fields after single calls. The storage tests
 * compare exact bytes, so a change of field order or width shows up here. The parameter tests also
 * fix how missing and malformed attributes are handled.
 */
#include "base/math/movement.h"

#include "base/testing/byte_streams.h"
#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game::lib {
namespace {

using kovra::testing::Bytes;
using kovra::testing::BytesIn;
using kovra::testing::BytesOut;

// Both vectors get one entry per update, so index i means the same step in each; the finishing
// step is included.
struct Steps {
    std::vector<float> values;
    std::vector<float> speeds;
};

// Updates until the movement finishes (at most 1000 steps), recording every step.
Steps run_to_end(Movement& m, float dt)
{
    Steps run;
    // The limit turns a movement that never finishes into a failed assertion in the caller instead
    // of a hang. A movement already finished gives empty vectors.
    for (int step = 0; step < 1000 && !m.finished; ++step) {
        m.update(dt);
        run.values.push_back(m.value);
        run.speeds.push_back(m.speed);
    }
    return run;
}

// Acceleration 100 over 0.1 changes the speed by 10 per step, up to the limit of 50. The recorded
// speeds held for 0.1 each cover 10 while speeding up, 16 * 5 = 80 while cruising and 10 while
// braking, exactly the 100 to go.
TEST(Movement, AcceleratesCruisesAndBrakesOntoTheTarget)
{
    Movement m;
    m.start(0, 100, {100, 50, 100});
    const Steps run = run_to_end(m, 0.1f);

    std::vector<float> expected{10, 20, 30, 40};
    expected.insert(expected.end(), 16, 50.0f);
    expected.insert(expected.end(), {40, 30, 20, 10});
    // Must stop the test on a mismatch, since the loop below indexes run.speeds by the expected
    // count.
    ASSERT_EQ(run.speeds.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(run.speeds[i], expected[i]) << "step " << i;
    for (const float v : run.values)
        EXPECT_LE(v, 100.0f);
    // Exact equality on purpose: steps of 0.1 have no exact float form, so the end value has to be
    // the target itself and not a sum that comes close.
    EXPECT_EQ(m.value, 100.0f);
    EXPECT_TRUE(m.finished);
}

TEST(Movement, EndsExactlyOnTheTargetInEitherDirection)
{
    // Braking 0 means the movement arrives at speed and must be cut off at the target. In the one
    // big step, speed 100 for a time of 1 would carry it far beyond 1.
    const struct {
        const char* what;
        float from, to;
        MovementParams params;
        float dt;
    } cases[] = {
        {"no braking: snapped when passing", 0, 1, {100, 0.3f, 0}, 0.1f},
        {"downward", 10, 0, {100, 50, 100}, 0.1f},
        {"downward through zero", 5, -7.5f, {3, 2, 1}, 0.05f},
        {"braking harder than the acceleration", -2, 3, {1, 10, 50}, 0.02f},
        {"one big step", 0, 1, {100, 100, 100}, 1},
        {"short way, slow top speed", 0, 1, {20, 5, 20}, 0.02f},
        {"short way, hard parameters", 0, 1, {1000, 1000, 1000}, 0.02f},
        {"downward, gentle braking", 10, -30, {50, 40, 10}, 0.02f},
        {"no braking, small step", 3, 4, {1, 100, 0}, 0.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Movement m;
        m.start(c.from, c.to, c.params);
        // Multiplying by the direction mirrors downward cases, so one set of bounds serves both.
        // No case has equal ends, which would have no direction.
        const float direction = c.to > c.from ? 1.0f : -1.0f;
        // The parameters are magnitudes; start gives both accelerations the sign of the direction,
        // braking included.
        EXPECT_EQ(m.accel, direction * c.params.accel_abs);
        EXPECT_EQ(m.back_accel, direction * c.params.back_accel_abs);
        const Steps run = run_to_end(m, c.dt);
        ASSERT_TRUE(m.finished);
        EXPECT_EQ(m.value, c.to);
        for (std::size_t i = 0; i < run.values.size(); ++i) {
            // Never past the target, never backwards, never above the top speed.
            EXPECT_LE(direction * (run.values[i] - c.to), 0.0f) << "step " << i;
            EXPECT_GE(direction * run.speeds[i], 0.0f) << "step " << i;
            EXPECT_LE(std::fabs(run.speeds[i]), c.params.speed_max_abs) << "step " << i;
        }
    }
}

TEST(Movement, StandsStillWhenThereIsNothingToDo)
{
    Movement m;
    // With start and target equal there is no direction, so the acceleration is 0 and the movement
    // is finished before any update.
    m.start(4, 4, {1, 1, 1});
    EXPECT_TRUE(m.finished);
    EXPECT_EQ(m.accel, 0.0f);
    m.update(1);
    EXPECT_EQ(m.value, 4.0f);

    // Reuses the finished object, so start also has to clear the finished flag.
    m.start(0, 10, {5, 5, 5});
    // Gets the movement under way first, so that the zero step is tested on a state with speed.
    m.update(0.5f);
    const Movement before = m;
    m.update(0);  // dt 0 changes nothing
    EXPECT_EQ(m, before);

    m.start(3, 1, {5, 5, 5});  // a restart forgets the running movement
    EXPECT_EQ(m, (Movement{3, 1, 0, -5, -5, 5, false}));
}

// Without acceleration or without a top speed the target could never be reached, and code waiting
// for finished would wait forever. One update puts the value on the target instead.
TEST(Movement, StandingParametersArriveAtOnceInsteadOfNever)
{
    const MovementParams cases[] = {{}, {0, 10, 10}, {10, 0, 10}};
    for (const auto& params : cases) {
        SCOPED_TRACE(::testing::Message() << params.accel_abs << ' ' << params.speed_max_abs);
        Movement m;
        m.start(0, 1, params);
        m.update(0.02f);
        EXPECT_TRUE(m.finished);
        EXPECT_EQ(m.value, 1.0f);
    }
    Movement never_started;  // updating one that never started moves nothing
    never_started.update(0.02f);
    EXPECT_EQ(never_started.value, 0.0f);
}

// The layout is one version byte, six floats and one byte for the flag, 26 bytes in all.
TEST(Movement, RecordsAreVersionByteAndFloats)
{
    const Movement m{1.5f, 2, -3, 4, 5, 6, true};
    BytesOut out;
    m.save(out.stream());
    EXPECT_EQ(out.bytes(), Bytes().u8(0).f32(1.5f).f32(2).f32(-3).f32(4).f32(5).f32(6).u8(1).str());

    // Version 9 differs from the 0 that save writes and still loads, so load does not reject a
    // record by its version.
    BytesIn in(Bytes().u8(9).f32(1.5f).f32(2).f32(-3).f32(4).f32(5).f32(6).u8(1).str());
    Movement read;
    read.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(read, m);

    // A cut record fails the stream and keeps what was not read.
    BytesIn cut(Bytes().u8(0).f32(7).str());
    // Five bytes hold the version and one float: value is taken, while target keeps its default 0.
    Movement partial;
    partial.load(cut.stream());
    EXPECT_FALSE(cut.stream());
    EXPECT_EQ(partial.value, 7.0f);
    EXPECT_EQ(partial.target, 0.0f);
}

TEST(MovementParams, ReadsItsThreeAttributesAndStoresThemAfterAVersionByte)
{
    corvel::XmlAttributesReader xml;
    // read joins the given path, "/@" and the attribute name into the key.
    xml["p/move/@accel_abs"] = "2.5";
    xml["p/move/@speed_max_abs"] = "300";
    xml["p/move/@back_accel_abs"] = "4";
    MovementParams params;
    params.read(xml, "p/move");
    EXPECT_EQ(params, (MovementParams{2.5f, 300.0f, 4.0f}));

    BytesOut out;
    params.save(out.stream());
    EXPECT_EQ(out.bytes(), Bytes().u8(0).f32(2.5f).f32(300.0f).f32(4.0f).str());

    MovementParams read;
    // The version byte 7 is accepted here as well.
    BytesIn in(Bytes().u8(7).f32(1.0f).f32(2.0f).f32(3.0f).str());
    read.load(in.stream());
    EXPECT_EQ(read, (MovementParams{1.0f, 2.0f, 3.0f}));
}

TEST(MovementParams, MissingAttributesAreReportedAndReadAsZero)
{
    corvel::XmlAttributesReader xml;
    xml["m/@speed_max_abs"] = "4.5";
    kovra::testing::LogCapture log;
    // Starting from 9 shows that a missing attribute is overwritten with 0 and does not keep its
    // former value.
    MovementParams params{9.0f, 9.0f, 9.0f};
    params.read(xml, "m");
    EXPECT_EQ(params, (MovementParams{0.0f, 4.5f, 0.0f}));
    EXPECT_EQ(log.expectations("Not exists value for: m/@accel_abs"), 1);
    EXPECT_EQ(log.expectations("Not exists value for: m/@back_accel_abs"), 1);
    EXPECT_EQ(log.expectations("Not exists value for: m/@speed_max_abs"), 0);
}

TEST(MovementParams, ATextThatIsNoNumberNamesItsKey)
{
    corvel::XmlAttributesReader xml;
    xml["m/@accel_abs"] = "1";
    xml["m/@speed_max_abs"] = "fast";
    xml["m/@back_accel_abs"] = "1";
    MovementParams params;
    // Bad text throws, unlike a missing attribute, which is logged and read as 0. The message has
    // to carry the full key so the faulty entry can be found.
    try {
        params.read(xml, "m");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("m/@speed_max_abs"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kovra::game::lib
