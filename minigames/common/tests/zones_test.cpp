/*
 * Checks the zones' geometry, the order in which they use up random numbers, and their stream
 * format. Expected points and choices are worked out from known draws, integers from 0 to 32767
 * divided by 32767, so the generator is seeded before a test relies on them and an extra or
 * swapped draw breaks the result. Zones are written to memory buffers, then either compared byte
 * by byte or read back whole, damaged or as the other game's type.
 */
#include "minigames/common/zones.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace kovra::pipe_move {
namespace {

using math::Point2;
using math::Rect2;

std::shared_ptr<ZoneBox> box(float left, float top, float right, float bottom)
{
    auto zone = std::make_shared<ZoneBox>();
    zone->set_rect({left, top, right, bottom});
    return zone;
}

// The bytes of a float as they lie in memory, for comparison with stream contents; memcpy avoids
// the aliasing trouble of a pointer cast.
std::string f32(float v)
{
    char bytes[4];
    std::memcpy(bytes, &v, 4);
    return std::string(bytes, 4);
}

// Calls save() directly, so the text holds the zone's own record without the class name that
// write_object() adds.
std::string saved(const Zone& zone)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    zone.save(out);
    EXPECT_TRUE(out);
    return std::string(buffer.data(), buffer.size());
}

// Draws from seed 1 are 41, 18467, 6334, 26500, ...; a seed whose first draw is 0 or 32767 is
// found by search so that the ends of the range can be shown.
std::uint32_t seed_with_first_draw(int draw)
{
    // The loop has no upper bound and ends only if some seed produces the wanted draw, so ask for
    // values within 0 to 32767.
    for (std::uint32_t seed = 0;; ++seed) {
        platform::Random probe(seed);
        if (probe.next() == draw)
            return seed;
    }
}

TEST(Zones, BoxMeasures)
{
    const auto zone = box(10, 20, 110, 70);
    const struct { float x, y; bool inside; } points[] = {
        {10, 20, true}, {109.9f, 69.9f, true}, {110, 20, false}, {10, 70, false}, {9.99f, 30, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(zone->contains(p.x, p.y), p.inside) << p.x << ',' << p.y;
    EXPECT_EQ(zone->area(), 5000.0f);
    EXPECT_EQ(zone->center(), Point2<float>(60, 45));
    // Half the diagonal of a 100 by 50 box: sqrt(50 * 50 + 25 * 25) = sqrt(3125), about 55.9.
    EXPECT_FLOAT_EQ(zone->radius(), 55.901699f);
    float x = 0, y = 0;
    zone->get_center(x, y);
    EXPECT_EQ(x, 60.0f);
    EXPECT_EQ(y, 45.0f);
    EXPECT_EQ(zone->center_x(), 60.0f);
    EXPECT_EQ(zone->center_y(), 45.0f);
}

TEST(Zones, BoxRandomPointDrawsYThenX)
{
    const auto zone = box(10, 20, 110, 70);
    platform::srand(1);
    const Point2<float> p = zone->random_point();
    // The first draw, 41, belongs to y and gives about 20.06; the second, 18467, puts x near
    // 66.36. Swapping the two draws would fail both lines.
    EXPECT_FLOAT_EQ(p.y(), static_cast<float>(20 + 41 / 32767.0 * 50));
    EXPECT_FLOAT_EQ(p.x(), static_cast<float>(10 + 18467 / 32767.0 * 100));

    // A draw of 32767 reaches the bottom edge, which the box itself does not contain; 0 the top.
    platform::srand(seed_with_first_draw(32767));
    EXPECT_EQ(zone->random_point().y(), 70.0f);
    platform::srand(seed_with_first_draw(0));
    EXPECT_EQ(zone->random_point().y(), 20.0f);
}

TEST(Zones, CircleMeasures)
{
    const ZoneCircle zone({5, 5}, 2);
    EXPECT_FLOAT_EQ(zone.area(), 12.566371f);
    EXPECT_TRUE(zone.contains(7, 5));  // on the boundary
    EXPECT_TRUE(zone.contains(5, 3));
    EXPECT_FALSE(zone.contains(7.01f, 5));
    EXPECT_EQ(zone.radius(), 2.0f);
    EXPECT_EQ(zone.center(), Point2<float>(5, 5));

    platform::srand(1);
    const Point2<float> p = zone.random_point();  // distance first, then the angle
    // The draws give a distance of about 0.0025 and an angle of about 3.54 radians.
    const float r = static_cast<float>(41 / 32767.0) * 2.0f;
    const float a = static_cast<float>(18467 / 32767.0) * 3.1415927f * 2.0f;
    EXPECT_FLOAT_EQ(p.x(), 5 + r * std::cos(a));
    EXPECT_FLOAT_EQ(p.y(), 5 + r * std::sin(a));
}

TEST(Zones, CompoundMeasures)
{
    ZoneCompound zone;
    zone.add(box(0, 0, 10, 10));
    zone.add(box(20, 0, 40, 10));
    // The centre is the plain mean of the member centres (5, 5) and (30, 5), not weighted by area.
    EXPECT_EQ(zone.center(), Point2<float>(17.5f, 5));
    EXPECT_EQ(zone.area(), 300.0f);
    // The larger box decides: its centre is 12.5 away and its own radius is sqrt(125), about
    // 11.18, which together give 23.68. The small box reaches only 12.5 + 7.07.
    EXPECT_FLOAT_EQ(zone.radius(), 23.680340f);
    EXPECT_TRUE(zone.contains(5, 5));
    EXPECT_TRUE(zone.contains(39, 9));
    // This point lies in the gap between the boxes, yet well within the compound's radius:
    // containment asks the members, not the enclosing circle.
    EXPECT_FALSE(zone.contains(15, 5));
    EXPECT_EQ(zone.zones().size(), 2u);
}

TEST(Zones, CompoundChoosesByArea)
{
    ZoneCompound zone;
    const auto empty = box(0, 0, 0, 10);
    const auto small = box(0, 0, 10, 10);
    const auto large = box(20, 0, 50, 10);
    zone.add(empty);
    zone.add(small);
    zone.add(large);

    platform::srand(seed_with_first_draw(0));
    EXPECT_EQ(zone.random_zone(), empty);  // a draw of 0 takes the first member, area 0 or not

    // 400 * u: up to 100 falls in the small box, beyond in the large one.
    platform::srand(1);
    // The rows follow the generator's sequence, so their order matters. 41 and 6334 give 0.5 and
    // 77.3, within the first 100; 18467 and 26500 give 225.4 and 323.5, beyond it.
    const struct { int draw; std::shared_ptr<Zone> expect; } draws[] = {
        {41, small}, {18467, large}, {6334, small}, {26500, large},
    };
    for (const auto& d : draws)
        EXPECT_EQ(zone.random_zone(), d.expect) << d.draw;

    // The highest draw starts at the full 400, and taking off 0, 100 and 300 leaves exactly 0,
    // which still selects the last member.
    platform::srand(seed_with_first_draw(32767));
    EXPECT_EQ(zone.random_zone(), large);
}

TEST(Zones, EmptyCompound)
{
    const ZoneCompound zone;
    EXPECT_FALSE(zone.contains(0, 0));
    EXPECT_EQ(zone.area(), 0.0f);
    EXPECT_EQ(zone.radius(), 0.0f);
    platform::srand(1);
    EXPECT_EQ(zone.random_zone(), nullptr);
    EXPECT_EQ(platform::rand(), 18467);  // one number was drawn all the same
    // With no member to ask, the point is the compound's centre, still at its default origin.
    EXPECT_EQ(zone.random_point(), Point2<float>(0, 0));
}

TEST(Zones, StreamBytes)
{
    EXPECT_EQ(saved(*box(10, 20, 110, 70)), std::string(2, '\0') + f32(10) + f32(20) + f32(110) + f32(70));
    EXPECT_EQ(saved(ZoneCircle({1.5f, -2}, 3)), std::string(2, '\0') + f32(1.5f) + f32(-2) + f32(3));

    ZoneCompound compound;
    compound.add(box(0, 0, 10, 10));
    compound.add(box(20, 0, 40, 10));
    const std::string bytes = saved(compound);
    // Guards the substr() calls below: size() - 16 is unsigned and would wrap on a shorter text.
    // The member references in the middle are not compared.
    ASSERT_GT(bytes.size(), 18u);
    // The count is stored low byte first. The explicit lengths keep the zero bytes, at which a
    // plain C string would end.
    EXPECT_EQ(bytes.substr(0, 6), std::string(2, '\0') + std::string("\x02\0\0\0", 4));  // versions, count
    EXPECT_EQ(bytes.substr(bytes.size() - 16), f32(17.5f) + f32(5) + f32(compound.radius()) + f32(300));
}

TEST(Zones, RoundTripKeepsSharedMembersShared)
{
    auto first = box(0, 0, 10, 10);
    ZoneCompound written;
    written.add(first);
    written.add(std::make_shared<ZoneCircle>(Point2<float>(30, 5), 4.0f));
    written.add(first);

    io::MemBuf buffer;
    {
        io::OStream out(&buffer);
        out.write_object(&written);
        ASSERT_TRUE(out);
    }
    io::IStream in(&buffer);
    const std::unique_ptr<ZoneCompound> read(in.read_object<ZoneCompound>());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->zones().size(), 3u);
    // Compares pointers, not contents: both entries must be one object again, not two equal boxes.
    EXPECT_EQ(read->zones()[0], read->zones()[2]);
    const auto* read_box = dynamic_cast<const ZoneBox*>(read->zones()[0].get());
    ASSERT_NE(read_box, nullptr);
    EXPECT_EQ(read_box->rect(), Rect2<float>(0, 0, 10, 10));
    const auto* read_circle = dynamic_cast<const ZoneCircle*>(read->zones()[1].get());
    ASSERT_NE(read_circle, nullptr);
    EXPECT_EQ(read_circle->center(), Point2<float>(30, 5));
    EXPECT_EQ(read_circle->radius(), 4.0f);
    // Exact comparison is fair here, as load() takes the centre, radius and area from the stream
    // instead of computing them again.
    EXPECT_EQ(read->center(), written.center());
    EXPECT_EQ(read->radius(), written.radius());
    EXPECT_EQ(read->area(), written.area());
}

TEST(Zones, DamagedStreamKeepsWhatWasRead)
{
    ZoneCompound written;
    written.add(box(0, 0, 10, 10));
    written.add(box(20, 0, 40, 10));
    io::MemBuf buffer;
    {
        io::OStream out(&buffer);
        written.save(out);
    }
    // A count of four billion members over a few bytes must not allocate for them.
    std::string bytes(buffer.data(), buffer.size());
    // Offset 2 skips the two version bytes, so exactly the count is overwritten. Read low byte
    // first, the new bytes are 0xF0FFFFFF, about 4.04 billion.
    bytes.replace(2, 4, std::string("\xFF\xFF\xFF\xF0", 4));
    io::MemBuf damaged;
    damaged.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    io::IStream in(&damaged);
    // With exceptions off, the failure shows in the stream's state, and the test can look at what
    // load() left in the zone.
    in.set_exceptions(0);
    ZoneCompound read;
    read.load(in);
    EXPECT_FALSE(in);
    EXPECT_LE(read.zones().size(), 2u);
}

}  // namespace
}  // namespace kovra::pipe_move

namespace kovra::puzzle {
namespace {

TEST(Zones, PuzzleCopyIsNamedApart)
{
    ZoneCompound written;
    auto member = std::make_shared<ZoneBox>();
    member->set_rect({1, 2, 3, 4});
    written.add(member);
    io::MemBuf buffer;
    {
        io::OStream out(&buffer);
        out.write_object(&written);
    }
    const std::string bytes(buffer.data(), buffer.size());
    EXPECT_NE(bytes.find("class kovra::puzzle::ZoneBox"), std::string::npos);
    EXPECT_EQ(bytes.find("pipe_move"), std::string::npos);
    io::IStream in(&buffer);
    // Exceptions are off here too, so the refusal is expected as a null pointer.
    in.set_exceptions(0);
    EXPECT_EQ(in.read_object<pipe_move::ZoneCompound>(), nullptr);  // the other game's kind is refused
}

}  // namespace
}  // namespace kovra::puzzle
