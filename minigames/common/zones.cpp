/*
 * Implements the zone templates for two tag types and registers the concrete classes with the
 * object factory under separate stream names. A compound computes its centre, area and radius when
 * a member is added; random_zone() then picks a member by area and random_point() passes the
 * request on to it. Each save() writes a version, the base part and its own fields, and the
 * matching load() must read them in the same order and sizes.
 */
#include "minigames/common/zones.h"

#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/math/scalar.h"
#include "base/math/vector2.h"
#include "minigames/common/minigame_math.h"

#include <cmath>
#include <numbers>

namespace kovra::minigames {

namespace {

constexpr std::uint8_t kVersion = 0;

float distance(math::Point2<float> a, math::Point2<float> b)
{
    return math::sqrt((b - a).length_squared());
}

void write_version(io::OStream& out)
{
    io::write_pod<1>(out, kVersion);
}

// The byte is consumed to keep the stream in step but not looked at, so the same field layout is
// read whatever version it holds.
void skip_version(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
}

}  // namespace

// Empty tags without data. They make the two families unrelated types, so a zone of one game
// cannot be added to a compound of the other.
struct PipeMoveZones {};
struct PuzzleZones {};

template <class Space>
void Zone<Space>::save(io::OStream& out) const
{
    write_version(out);
}

template <class Space>
void Zone<Space>::load(io::IStream& in)
{
    skip_version(in);
}

template <class Space>
void Zone<Space>::get_center(float& x, float& y) const
{
    const math::Point2<float> c = center();
    x = c.x();
    y = c.y();
}

template <class Space>
bool ZoneBox<Space>::contains(float x, float y) const
{
    return m_rect.contains({x, y});
}

template <class Space>
float ZoneBox<Space>::radius() const
{
    // All four corners are equally far from the centre, so measuring to one of them is enough.
    return distance(center(), {m_rect.left(), m_rect.top()});
}

template <class Space>
float ZoneBox<Space>::area() const
{
    return (m_rect.right() - m_rect.left()) * (m_rect.bottom() - m_rect.top());
}

template <class Space>
math::Point2<float> ZoneBox<Space>::random_point() const
{
    // Separate statements fix the order of the draws. With both calls inside the returned braces x
    // would be drawn first, and as function arguments their order would be unspecified.
    const double u1 = math::random_unit();
    const float y = static_cast<float>(m_rect.top() + u1 * (m_rect.bottom() - m_rect.top()));
    const double u2 = math::random_unit();
    const float x = static_cast<float>(m_rect.left() + u2 * (m_rect.right() - m_rect.left()));
    return {x, y};
}

template <class Space>
void ZoneBox<Space>::save(io::OStream& out) const
{
    write_version(out);
    Zone<Space>::save(out);
    io::write_16_bytes(out, m_rect);
}

template <class Space>
void ZoneBox<Space>::load(io::IStream& in)
{
    skip_version(in);
    Zone<Space>::load(in);
    io::read_16_bytes(in, m_rect);
}

template <class Space>
bool ZoneCircle<Space>::contains(float x, float y) const
{
    return distance(m_center, {x, y}) <= m_radius;
}

template <class Space>
float ZoneCircle<Space>::area() const
{
    return m_radius * m_radius * std::numbers::pi_v<float>;
}

template <class Space>
math::Point2<float> ZoneCircle<Space>::random_point() const
{
    // With radius 2, a draw of 0.5 gives distance 1. Half of the points thus fall within half the
    // radius, which is only a quarter of the disc.
    const float r = math::random_unit() * m_radius;
    const float a = math::random_unit() * std::numbers::pi_v<float> * 2.0f;
    return {m_center.x() + r * std::cos(a), m_center.y() + r * std::sin(a)};
}

template <class Space>
void ZoneCircle<Space>::save(io::OStream& out) const
{
    write_version(out);
    Zone<Space>::save(out);
    io::write_pod8(out, m_center);
    io::write_pod<4>(out, m_radius);
}

template <class Space>
void ZoneCircle<Space>::load(io::IStream& in)
{
    skip_version(in);
    Zone<Space>::load(in);
    io::read_pod8(in, m_center);
    io::read_pod<4>(in, m_radius);
}

template <class Space>
void ZoneCompound<Space>::add(std::shared_ptr<Zone<Space>> zone)
{
    if (!zone)
        return;  // a compound answers through its members: a hole would be dereferenced
    m_zones.push_back(std::move(zone));

    // The centre is computed before the radius, which is measured from it. The list holds at least
    // the zone just added, so the division below is never by zero.
    math::Vector2<float> sum;
    for (const auto& member : m_zones)
        sum += math::to_vector(member->center());
    m_center = math::to_point(sum / static_cast<float>(m_zones.size()));

    // Overlaps count once per member: two 10 by 10 boxes on the same spot give 200. Members are
    // shared, so set a box's rect before adding it; a later change reaches these values only at
    // the next add().
    m_area = 0.0f;
    for (const auto& member : m_zones)
        m_area += member->area();

    m_radius = 0.0f;
    for (const auto& member : m_zones) {
        // The member's own circle reaches at most this far from the compound's centre, so the
        // largest such sum encloses every member, though a smaller circle might do.
        const float candidate = distance(m_center, member->center()) + member->radius();
        if (candidate > m_radius)
            m_radius = candidate;
    }
}

template <class Space>
std::shared_ptr<Zone<Space>> ZoneCompound<Space>::random_zone() const
{
    // Walks along the areas laid end to end. With areas 100 and 300, a start of 225 leaves 125
    // after the first member and -175 after the second, which is chosen. Drawing before the loop
    // uses up a number even when there are no members.
    float r = m_area * math::random_unit();
    std::shared_ptr<Zone<Space>> last_with_area;
    for (const auto& member : m_zones) {
        const float member_area = member->area();
        r -= member_area;
        if (r <= 0.0f)
            return member;
        if (member_area > 0.0f)
            last_with_area = member;
    }
    return last_with_area;
}

template <class Space>
bool ZoneCompound<Space>::contains(float x, float y) const
{
    for (const auto& member : m_zones)
        if (member->contains(x, y))
            return true;
    return false;
}

template <class Space>
math::Point2<float> ZoneCompound<Space>::random_point() const
{
    // The chosen member makes its own draws after this one, so a box in a compound takes three
    // numbers in all: member, y, x.
    const auto zone = random_zone();
    return zone ? zone->random_point() : m_center;
}

template <class Space>
void ZoneCompound<Space>::save(io::OStream& out) const
{
    write_version(out);
    Zone<Space>::save(out);
    io::write_container(out, m_zones, [](io::OStream& o, const std::shared_ptr<Zone<Space>>& zone) {
        io::write_shared(o, zone);
    });
    io::write_pod8(out, m_center);
    io::write_pod<4>(out, m_radius);
    io::write_pod<4>(out, m_area);
}

template <class Space>
void ZoneCompound<Space>::load(io::IStream& in)
{
    skip_version(in);
    Zone<Space>::load(in);
    io::read_container(
        in, m_zones,
        [](io::IStream& i) {
            std::shared_ptr<Zone<Space>> zone;
            io::read_shared(i, zone);
            return zone;
        },
        4);
    std::erase(m_zones, nullptr);  // an empty reference holds no zone to ask
    // These values are taken as stored rather than computed again, so they match the saved ones
    // exactly. Radius precedes area here, unlike in the member declarations.
    io::read_pod8(in, m_center);
    io::read_pod<4>(in, m_radius);
    io::read_pod<4>(in, m_area);
}

// The template bodies are visible only in this file, so the code for both tags has to be generated
// here. Another space would need its own four lines, or its users would fail to link.
template class Zone<PipeMoveZones>;
template class ZoneBox<PipeMoveZones>;
template class ZoneCircle<PipeMoveZones>;
template class ZoneCompound<PipeMoveZones>;
template class Zone<PuzzleZones>;
template class ZoneBox<PuzzleZones>;
template class ZoneCircle<PuzzleZones>;
template class ZoneCompound<PuzzleZones>;

namespace {

// The name is what an object stream stores to tell which class follows, so changing one makes
// streams already written unreadable. It is spelled out because the real types live in
// kovra::minigames and the game namespaces hold only aliases.
const Factory<ZoneBox<PipeMoveZones>, 3> pipe_move_box_factory("class kovra::pipe_move::ZoneBox");
const Factory<ZoneCircle<PipeMoveZones>, 3> pipe_move_circle_factory("class kovra::pipe_move::ZoneCircle");
const Factory<ZoneCompound<PipeMoveZones>, 3> pipe_move_compound_factory("class kovra::pipe_move::ZoneCompound");
const Factory<ZoneBox<PuzzleZones>, 3> puzzle_box_factory("class kovra::puzzle::ZoneBox");
const Factory<ZoneCircle<PuzzleZones>, 3> puzzle_circle_factory("class kovra::puzzle::ZoneCircle");
const Factory<ZoneCompound<PuzzleZones>, 3> puzzle_compound_factory("class kovra::puzzle::ZoneCompound");

}  // namespace

}  // namespace kovra::minigames
