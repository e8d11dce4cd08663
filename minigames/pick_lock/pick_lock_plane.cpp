/*
 * Does the vector and plane arithmetic of the tilted lock face and maps points between the face
 * and the screen. Reading fills in the directions and the eye distance, while the keyhole origin
 * is set separately and has to be in place before points are mapped. Screen positions come from
 * project(), which follows the line from the eye through a point to z = 0; shadows are first cast
 * onto the face and then go the same way. The plane and its axes are worked out anew on each call,
 * so a changed normal or origin takes effect at once.
 */
#include "minigames/pick_lock/pick_lock_plane.h"

#include "minigames/common/minigame_config.h"
#include "minigames/common/point_conversion.h"
#include "minigames/common/settings_readers.h"

#include "framework/image/graphics.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"

#include <cmath>

namespace kovra::math {

Vector3f operator+(Vector3f a, Vector3f b) { return {a.x() + b.x(), a.y() + b.y(), a.z() + b.z()}; }
Vector3f operator-(Vector3f a, Vector3f b) { return {a.x() - b.x(), a.y() - b.y(), a.z() - b.z()}; }
float dot(Vector3f a, Vector3f b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }
Vector3f cross(Vector3f a, Vector3f b)
{
    return {a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x()};
}
float length(Vector3f v) { return static_cast<float>(std::sqrt(static_cast<double>(dot(v, v)))); }
Vector3f normalized(Vector3f v)
{
    const float l = length(v);
    return {v.x() / l, v.y() / l, v.z() / l};
}

// The offset is divided by the same length as the normal, or the plane would move: normal (0, 0,
// 2) with offset -6 becomes (0, 0, 1) with -3, still the plane z = 3. A zero normal gives
// non-finite values.
Plane3f::Plane3f(Vector3f n, float offset)
{
    const float l = length(n);
    normal = {n.x() / l, n.y() / l, n.z() / l};
    d = offset / l;
}

bool intersect(const Line3f& line, const Plane3f& plane, Vector3f& point)
{
    const float denom = dot(line.direction, plane.normal);
    // Zero also covers a line lying within the plane. Only an exact zero is refused, so a nearly
    // parallel line still meets the plane, very far away.
    if (denom == 0.0f)
        return false;
    // This t runs against the line's direction, hence the minus below: from z = 5 along (0, 0, 1)
    // to the plane z = 0, t is 5 and the point lands at 5 - 5 = 0.
    const float t = (plane.d + dot(line.origin, plane.normal)) / denom;
    point = line.origin - line.direction * t;
    return true;
}

}  // namespace kovra::math

namespace kovra::pick_lock {

namespace {

// "x;y;z", each part read as atof reads it, a missing part 0.
math::Vector3f parse_vector3f(const std::string& text)
{
    // The two-part parser takes x and y, and z is read as the x of what follows the second
    // semicolon: "0;0.6;0.8" leaves "0.8" for it.
    const math::Point2f xy = parse_point2f(text);
    float z = 0.0f;
    if (const auto first = text.find(';'); first != std::string::npos) {
        if (const auto second = text.find(';', first + 1); second != std::string::npos)
            z = parse_point2f(std::string_view(text).substr(second + 1)).x();
    }
    return {xy.x(), xy.y(), z};
}

// A zero direction has none: normalising it would give NaN corners to the key's shadow.
math::Vector3f read_direction(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    const math::Vector3f v = parse_vector3f(reader.required_value(key));
    if (v == math::Vector3f{}) {
        error_log << "EXPECT: " << key << " gives no direction; (0;0;1) is used" << std::endl;
        return {0.0f, 0.0f, 1.0f};
    }
    return math::normalized(v);
}

math::Point2i to_pixels(math::Point2f p) { return math::to_point2i(p); }

void plane_line(Tulo::Graphics& g, math::Point2f a, math::Point2f b)
{
    const math::Point2i from = to_pixels(a);
    const math::Point2i to = to_pixels(b);
    g.DrawLine(from.x(), from.y(), to.x(), to.y());
}

math::Point2f xy(math::Vector3f v) { return {v.x(), v.y()}; }

}  // namespace

void PickLockPlane::read(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    m_normal = read_direction(reader, path + "/plane/@normal");
    m_light_axis = read_direction(reader, path + "/light_source/@axis");
    const std::string eye_key = path + "/eye/@dist_to_screen";
    if (!reader.exists(eye_key))
        report_expectation(("Not exists value for: " + eye_key).c_str());
    m_dist_to_screen = read_float(reader, eye_key);
}

// Sliding the point along z onto the face keeps its screen direction and finds its depth. With the
// normal (0, 0.6, 0.8) the hit is (0, -1, 0.75) from the origin, which normalises to (0, -0.8,
// 0.6), at right angles to the normal.
math::Vector3f PickLockPlane::axis_y() const
{
    // The screen point one pixel above the keyhole, seen straight along z, lies on the face.
    const math::Line3f sight{m_origin - math::Vector3f{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    math::Vector3f hit;
    if (!math::intersect(sight, plane(), hit)) {
        report_expectation("ok");
        return {0.0f, -1.0f, 0.0f};  // a face seen edge-on has no up of its own
    }
    return math::normalized(hit - m_origin);
}

// The order of the factors fixes the sign: for a face parallel to the screen, (0, -1, 0) crossed
// with (0, 0, 1) gives (-1, 0, 0), so positive x runs to the left on the screen.
math::Vector3f PickLockPlane::axis_x() const { return math::cross(axis_y(), m_normal); }

math::Vector3f PickLockPlane::point_at(float x, float y) const
{
    return m_origin + axis_x() * x + axis_y() * y;
}

math::Vector3f PickLockPlane::eye() const
{
    return {static_cast<float>(minigames::screen_lx.value()) / 2.0f,
            static_cast<float>(minigames::screen_ly.value()) / 2.0f, m_dist_to_screen};
}

// Points nearer the eye spread away from the screen's centre: with the eye at (400, 300, 1000),
// the point (500, 300, 200) is seen at (525, 300).
math::Point2f PickLockPlane::project(math::Vector3f point) const
{
    const math::Plane3f screen({0.0f, 0.0f, 1.0f}, 0.0f);
    const math::Vector3f from = eye();
    math::Vector3f seen = point;  // a point at the eye's depth is left where it is
    if (!math::intersect({from, point - from}, screen, seen))
        report_expectation("ok");
    // Written as a negated "less than" so that a NaN depth is reported as well.
    if (!(std::fabs(seen.z()) < 0.001f))
        report_expectation("abs(res_3d.z()) < 0.001f");
    return xy(seen);
}

// The point is taken at z = 0 and moved along the light's line in whichever direction meets the
// face, so reversing the light axis changes nothing.
math::Point2f PickLockPlane::project_shadow(math::Point2f point) const
{
    math::Vector3f on_face{point.x(), point.y(), 0.0f};  // a light along the face leaves it
    if (!math::intersect({on_face, m_light_axis}, plane(), on_face))
        report_expectation("ok");
    return project(on_face);
}

void PickLockPlane::draw_debug(Tulo::Graphics& graphics) const
{
    const math::Point2f corners[4] = {project(point_at(-100.0f, -100.0f)), project(point_at(-100.0f, 100.0f)),
                                      project(point_at(100.0f, 100.0f)), project(point_at(100.0f, -100.0f))};
    // The outline comes before the arrows because they change the current colour, which is not
    // restored afterwards.
    for (int i = 0; i < 4; ++i)
        plane_line(graphics, corners[i], corners[(i + 1) % 4]);
    const math::Point2f o = project(m_origin);
    draw_arrow(graphics, o, project(m_origin + axis_x() * 100.0f), Tulo::Color(255, 0, 0));
    draw_arrow(graphics, o, project(m_origin + axis_y() * 100.0f), Tulo::Color(0, 255, 0));
    draw_arrow(graphics, o, project(m_origin + m_normal * 100.0f), Tulo::Color(0, 0, 255));
}

void draw_arrow(Tulo::Graphics& graphics, math::Point2f from, math::Point2f to, Tulo::Color color)
{
    const float dx = to.x() - from.x();
    const float dy = to.y() - from.y();
    const float length_squared = dx * dx + dy * dy;
    // Also keeps the divisions by the length below away from zero.
    if (length_squared <= 1.0f)
        return;
    graphics.SetColor(color);
    const float l = std::sqrt(length_squared);
    const float ux = dx / l, uy = dy / l;
    // The unit direction turned a quarter, for the head's half-width: an arrow from (0, 0) to (20,
    // 0) gets head lines ending at (10, 3) and (10, -3).
    const float wx = uy, wy = -ux;
    plane_line(graphics, from, to);
    plane_line(graphics, to, {to.x() - ux * 10.0f - wx * 3.0f, to.y() - uy * 10.0f - wy * 3.0f});
    plane_line(graphics, to, {to.x() - ux * 10.0f + wx * 3.0f, to.y() - uy * 10.0f + wy * 3.0f});
}

}  // namespace kovra::pick_lock
