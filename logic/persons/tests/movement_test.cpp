/*
 * Checks timed movement at two levels: the point lists for position, angle and alpha, with their
 * span, XML form and byte record, and the manager that turns those lists into curves and plays
 * them. A movement is set on the manager, which shows its starting values at once; each update
 * then moves the clock on and evaluates the curves while the time is inside the span. Several
 * tests share one two-second glide, so its numbers come back in the expected byte records.
 */
#include "logic/geometry/interpolators_manager.h"
#include "core/leading_number.h"
#include "logic/geometry/movement_data.h"

#include "base/xml/xml_attributes_reader.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kovra::game::logic {
namespace {

using math::Vector2f;

// A list left out stays empty, which the manager later treats as a curve without keys.
MovementData movement(std::vector<MovementPositionPoint> positions, std::vector<MovementValuePoint> angles = {},
                      std::vector<MovementValuePoint> alphas = {})
{
    return {std::move(positions), std::move(angles), std::move(alphas)};
}

// The span comes from the ends of each list, not from its largest time. For 2, 5, 1 the ends are 2
// and 1, giving the span 1 to 2, and the 5 in the middle is not seen. With no points the span is 1
// to -1, its start past its end.
TEST(MovementData, SpanJoinsTheFirstAndLastTimesOfEachList)
{
    const struct {
        const char* what;
        MovementData m;
        TimeSpan span;
    } cases[] = {
        {"positions and alphas", movement({{0, {}}, {2, {}}}, {}, {{1, 0}, {3, 0}}), {0, 3}},
        {"nothing", movement({}), {1, -1}},
        {"positions out of order", movement({{2, {}}, {5, {}}, {1, {}}}), {1, 2}},
        {"one angle", movement({}, {{4, 0}}), {4, 4}},
        {"angles inside positions", movement({{0, {}}, {9, {}}}, {{2, 0}, {3, 0}}), {0, 9}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.m.span(), c.span) << c.what;
        EXPECT_EQ(c.m.is_empty(), c.span.empty()) << c.what;
    }
}

// Points are numbered from 0, and a list stops at the first number that is missing or has no
// value. Positions have no point3, so point4 is not read; angles stop at point1, so point2 is not
// read although it is complete.
TEST(MovementData, ReadsPointListsFromXml)
{
    corvel::XmlAttributesReader reader;
    // Values are read leniently: "-3.5" without a second part gives y = 0, "x;7" gives x = 0,
    // "0.5rad" gives 0.5 and "abc" gives 0.
    const char* entries[][2] = {
        {"s/movement/positions/point0/@time", "0"},     {"s/movement/positions/point0/@value", "10; 20"},
        {"s/movement/positions/point1/@time", "1.5"},   {"s/movement/positions/point1/@value", "-3.5"},
        {"s/movement/positions/point2/@time", "2"},     {"s/movement/positions/point2/@value", "x;7"},
        {"s/movement/positions/point4/@time", "4"},     {"s/movement/positions/point4/@value", "1;1"},
        {"s/movement/angles/point0/@time", "0"},        {"s/movement/angles/point0/@value", "0.5rad"},
        {"s/movement/angles/point1/@time", "1"},        // no value: the list ends here
        {"s/movement/angles/point2/@time", "2"},        {"s/movement/angles/point2/@value", "1"},
        {"s/movement/alphas/point0/@time", "0.25"},     {"s/movement/alphas/point0/@value", "abc"},
    };
    for (const auto& e : entries)
        reader[e[0]] = e[1];

    // The point at time 9 is there to show that reading replaces the old lists instead of adding
    // to them.
    MovementData m = movement({{9, {9, 9}}});
    m.read_xml(reader, "s/movement");
    EXPECT_EQ(m, movement({{0, {10, 20}}, {1.5f, {-3.5f, 0}}, {2, {0, 7}}}, {{0, 0.5f}}, {{0.25f, 0}}));
}

// Times are converted strictly, unlike values: "soon" raises an error, where the same text as a
// value would be read as 0.
TEST(MovementData, TimeThatIsNoNumberIsTheConversionsError)
{
    corvel::XmlAttributesReader reader;
    reader["m/alphas/point0/@time"] = "soon";
    reader["m/alphas/point0/@value"] = "1";
    MovementData m;
    try {
        m.read_xml(reader, "m");
        // Reached only when nothing was thrown; without it a silent success would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot convert value to float"), std::string::npos) << e.what();
    }
}

TEST(MovementData, LeadingNumberReadsLikeTheCLibrary)
{
    // Reading stops at the first character that cannot continue the number, and 0 stands for no
    // number at all. "0x" has no hex digits, so just its 0 is read; "- 3" gives 0 because a space
    // may not follow the sign.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12.5", 12.5},  {"  -3e2xyz", -300}, {"+.5", 0.5}, {"7abc", 7},    {"abc", 0},
                 {"", 0},         {"0x1A", 26},        {"0x", 0},    {"- 3", 0},     {"\t4;5", 4},
                 // beyond a double: infinite when too large, 0 when too close to zero
                 {"1e999", HUGE_VAL}, {"-1e999;2", -HUGE_VAL}, {"1e-999", 0}, {"0x1p99999", HUGE_VAL}};
    for (const auto& c : cases)
        EXPECT_EQ(lib::leading_number(c.text), c.value) << '"' << c.text << '"';
    // isinf accepts either sign, so this checks that the word is understood, not that the result
    // is negative.
    EXPECT_TRUE(std::isinf(lib::leading_number("-inf")));
}

TEST(MovementData, RecordRoundTrip)
{
    const MovementData m = movement({{0, {1, 2}}, {1, {3, 4}}}, {{0.5f, 0.25f}}, {});
    testing::BytesOut out;
    m.write(out.stream());
    testing::Bytes expected;
    // A leading version byte, then each list as a count followed by its points. A point has its
    // own version byte, its time and its value, so a position takes three floats and an angle two;
    // the empty alpha list is just the count 0.
    expected.u8(0).u32(2).u8(0).f32(0).f32(1).f32(2).u8(0).f32(1).f32(3).f32(4);
    expected.u32(1).u8(0).f32(0.5f).f32(0.25f).u32(0);
    EXPECT_EQ(out.bytes(), expected.str());

    testing::BytesIn in(out.bytes());
    // Filled beforehand, so a read that appended to the old points would fail the comparison
    // below.
    MovementData read = movement({{7, {7, 7}}});
    read.read(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(read, m);
}

// Moves from (0, 0) to (100, 50) in two seconds while the angle goes from 0 to 1; there is no
// alpha curve.
MovementData two_second_glide()
{
    return movement({{0, {0, 0}}, {2, {100, 50}}}, {{0, 0}, {2, 1}});
}

TEST(InterpolatorsManager, NewManagerIsFinishedAndIdle)
{
    const InterpolatorsManager manager;
    EXPECT_TRUE(manager.is_finished());
    EXPECT_TRUE(manager.positions_empty());
    EXPECT_EQ(manager.time(), 0.0f);
    EXPECT_EQ(manager.position(), Vector2f());
}

// With u = time / 2, the first step has u = 0.25 and 3 × 0.0625 - 2 × 0.015625 = 0.15625, so x is
// 15.625 and y is 7.8125. The end belongs to the span: at exactly 2.0 the manager is not finished
// yet.
TEST(InterpolatorsManager, FollowsTheCurvesUntilTheSpanEnds)
{
    InterpolatorsManager manager;
    manager.set_movement(two_second_glide());
    EXPECT_FALSE(manager.is_finished());
    EXPECT_EQ(manager.position(), Vector2f(0, 0));

    // Both curves start and end with zero velocity: 3u^2 - 2u^3 of the way at each time.
    const struct {
        float time, fraction;
    } steps[] = {{0.5f, 0.15625f}, {1.0f, 0.5f}, {1.5f, 0.84375f}, {2.0f, 1.0f}};
    for (const auto& s : steps) {
        manager.update(0.5f);
        EXPECT_FLOAT_EQ(manager.time(), s.time);
        EXPECT_NEAR(manager.position().x(), 100 * s.fraction, 1e-4f) << s.time;
        EXPECT_NEAR(manager.position().y(), 50 * s.fraction, 1e-4f) << s.time;
        EXPECT_NEAR(manager.angle(), s.fraction, 1e-6f) << s.time;
        EXPECT_FALSE(manager.is_finished()) << s.time;
    }
    // The clock passes 2.0 here, which finishes the movement; the position stays the one evaluated
    // at 2.0.
    manager.update(0.5f);
    EXPECT_TRUE(manager.is_finished());
    EXPECT_EQ(manager.position(), Vector2f(100, 50));

    // Restarting must also evaluate the start again, or the old end position would remain until
    // the next update.
    manager.restart();
    EXPECT_FALSE(manager.is_finished());
    EXPECT_EQ(manager.position(), Vector2f(0, 0));
}

// The last point is reached only if a step lands inside the span. Here the position stays at the
// value of 1.5 s, (84.375, 42.1875), and does not jump to (100, 50).
TEST(InterpolatorsManager, TheStepPastTheEndDoesNotEvaluate)
{
    InterpolatorsManager manager;
    manager.set_movement(two_second_glide());
    manager.update(1.5f);
    const Vector2f before_end = manager.position();
    manager.update(1.0f);  // time 2.5: past the end, the values stay those of 1.5 s
    EXPECT_TRUE(manager.is_finished());
    EXPECT_EQ(manager.position(), before_end);
}

TEST(InterpolatorsManager, CurvesWithoutKeysLeaveTheirValues)
{
    InterpolatorsManager manager;
    manager.set_movement(movement({{0, {5, 6}}, {1, {7, 8}}}, {}, {{0, 0.5f}, {1, 1}}));
    manager.update(1);
    // The new movement has angles only. Position and alpha keep the end values of the first
    // movement, while the angle is 2 at once, without an update.
    manager.set_movement(movement({}, {{0, 2}, {1, 3}}));
    EXPECT_TRUE(manager.positions_empty());
    EXPECT_TRUE(manager.alphas_empty());
    EXPECT_FALSE(manager.angles_empty());
    EXPECT_EQ(manager.position(), Vector2f(7, 8));
    EXPECT_EQ(manager.alpha(), 1.0f);
    EXPECT_EQ(manager.angle(), 2.0f);
}

TEST(InterpolatorsManager, CopiesAreIndependent)
{
    InterpolatorsManager a;
    a.set_movement(two_second_glide());
    InterpolatorsManager b = a;
    b.update(1);
    EXPECT_EQ(a.time(), 0.0f);
    EXPECT_EQ(b.time(), 1.0f);
    // Assignment must carry over the evaluated values as well as the movement, since no update
    // follows before the comparison.
    a = b;
    EXPECT_EQ(a.position(), b.position());
}

// The glide's movement record as the manager writes it.
testing::Bytes& glide_movement_bytes(testing::Bytes& b)
{
    b.u8(0).u32(2).u8(0).f32(0).f32(0).f32(0).u8(0).f32(2).f32(100).f32(50);  // positions
    b.u32(2).u8(0).f32(0).f32(0).u8(0).f32(2).f32(1);                         // angles
    return b.u32(0);                                                           // alphas
}

// The record holds the movement, then the current position, angle and alpha, then the span with
// its own version byte, and last the clock.
TEST(InterpolatorsManager, WritesItsRecordByteForByte)
{
    InterpolatorsManager manager;
    manager.set_movement(two_second_glide());
    manager.update(0.5f);
    testing::BytesOut out;
    manager.write(out.stream());

    testing::Bytes expected;
    expected.u8(0);
    glide_movement_bytes(expected);
    expected.f32(manager.position().x()).f32(manager.position().y()).f32(manager.angle()).f32(0);
    expected.u8(0).f32(0).f32(2);  // the span
    expected.f32(0.5f);            // the clock
    EXPECT_EQ(out.bytes(), expected.str());
}

TEST(InterpolatorsManager, ReadValuesStandUntilTheNextEvaluation)
{
    testing::Bytes b;
    b.u8(3);  // version bytes are not checked
    glide_movement_bytes(b);
    // Position 5, 6, angle 7 and alpha 8 deliberately differ from what the glide gives at time 1,
    // which is (50, 25) and 0.5, so an evaluation during the read would show.
    b.f32(5).f32(6).f32(7).f32(8).u8(0).f32(0).f32(2).f32(1);

    testing::BytesIn in(b.str());
    InterpolatorsManager read;
    read.read(in.stream());
    ASSERT_TRUE(in.stream());
    EXPECT_EQ(read.position(), Vector2f(5, 6));  // not re-evaluated at time 1
    EXPECT_EQ(read.angle(), 7.0f);
    EXPECT_EQ(read.alpha(), 8.0f);
    EXPECT_EQ(read.time(), 1.0f);
    EXPECT_FALSE(read.positions_empty());
    EXPECT_FALSE(read.angles_empty());
    EXPECT_TRUE(read.alphas_empty());
    EXPECT_FALSE(read.is_finished());

    read.update(1.0f);  // time 2: the curves rebuilt from the movement give the end values
    EXPECT_EQ(read.position(), Vector2f(100, 50));
    EXPECT_EQ(read.angle(), 1.0f);
    EXPECT_EQ(read.alpha(), 8.0f);  // no alpha curve: kept
}

TEST(InterpolatorsManager, RecordRoundTripKeepsValuesAndCurves)
{
    InterpolatorsManager manager;
    manager.set_movement(two_second_glide());
    manager.update(0.7f);

    testing::BytesOut out;
    manager.write(out.stream());
    testing::BytesIn in(out.bytes());
    InterpolatorsManager read;
    read.read(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(read.time(), manager.time());
    EXPECT_EQ(read.position(), manager.position());
    EXPECT_EQ(read.angle(), manager.angle());
    EXPECT_EQ(read.alpha(), manager.alpha());
    EXPECT_EQ(read.movement(), manager.movement());
    EXPECT_EQ(read.is_finished(), manager.is_finished());
    // Equal values alone could come straight from the record. Another step to 1.3 s, still inside
    // the span, shows that the rebuilt curves and the clock agree too.
    manager.update(0.6f);
    read.update(0.6f);
    EXPECT_EQ(read.position(), manager.position());
    EXPECT_EQ(read.angle(), manager.angle());
}

}  // namespace
}  // namespace kovra::game::logic
