#pragma once
// The pick lock's small 3D model: the lock face tilted away from the screen, the light that
// casts the key's shadow on it and the eye in front of the screen. It answers where a face
// point is seen on the screen and where the shadow of a screen point falls, in screen pixels
// (x right, y down, z out of the screen toward the eye; the screen is z = 0).

#include "base/math/point2.h"
#include "base/math/vector3.h"

#include "framework/image/color.h"
#include "base/base_fwd.h"
#include "framework/framework_fwd.h"

#include <string>

namespace kovra::math {

[[nodiscard]] Vector3f operator+(Vector3f a, Vector3f b);
[[nodiscard]] Vector3f operator-(Vector3f a, Vector3f b);
[[nodiscard]] float dot(Vector3f a, Vector3f b);
[[nodiscard]] Vector3f cross(Vector3f a, Vector3f b);
[[nodiscard]] float length(Vector3f v);
// Each component divided by the length (not finite for the zero vector).
[[nodiscard]] Vector3f normalized(Vector3f v);

// The points p with dot(normal, p) + d = 0; the constructor scales both to a unit normal.
struct Plane3f {
    Plane3f(Vector3f normal, float offset);
    // Through the point with that normal.
    [[nodiscard]] static Plane3f through(Vector3f point, Vector3f normal) { return {normal, -dot(point, normal)}; }
    Vector3f normal;
    float d = 0.0f;
};

// The points o + v * t.
struct Line3f {
    Vector3f origin;
    Vector3f direction;
};

// True and the meeting point; false (point untouched) when the line is parallel to the plane.
bool intersect(const Line3f& line, const Plane3f& plane, Vector3f& point);

}  // namespace kovra::math

namespace kovra::pick_lock {

class PickLockPlane {
public:
    // normal, light axis (both normalised) and the eye's distance under the element path. An
    // absent or all-zero direction is reported and taken as (0, 0, 1): the face then lies
    // parallel to the screen and the light falls straight on it.
    void read(const corvel::XmlAttributesReader& reader, const std::string& path);

    void set_origin(math::Point2f keyhole) { m_origin = {keyhole.x(), keyhole.y(), 0.0f}; }
    [[nodiscard]] const math::Vector3f& normal() const { return m_normal; }
    // The caller normalises.
    void set_normal(math::Vector3f normal) { m_normal = normal; }
    [[nodiscard]] math::Vector3f origin() const { return m_origin; }
    [[nodiscard]] math::Vector3f light_axis() const { return m_light_axis; }
    [[nodiscard]] float dist_to_screen() const { return m_dist_to_screen; }

    [[nodiscard]] math::Plane3f plane() const { return math::Plane3f::through(m_origin, m_normal); }
    // The face's unit vector that shows as up on the screen, and the one across it.
    [[nodiscard]] math::Vector3f axis_y() const;
    [[nodiscard]] math::Vector3f axis_x() const;
    // origin + axis_x * x + axis_y * y.
    [[nodiscard]] math::Vector3f point_at(float x, float y) const;
    // (lx / 2, ly / 2, dist_to_screen) with the configured design screen size.
    [[nodiscard]] math::Vector3f eye() const;
    // Where the point is seen on the screen (a point on the screen is seen where it is).
    [[nodiscard]] math::Point2f project(math::Vector3f point) const;
    // Where the shadow of the screen point, cast along the light axis onto the face, is seen.
    [[nodiscard]] math::Point2f project_shadow(math::Point2f point) const;

    // The face's outline (200 x 200 around the keyhole) in the current colour, and its x, y and
    // normal axes as red, green and blue arrows.
    void draw_debug(Tulo::Graphics& graphics) const;

private:
    math::Vector3f m_normal{0.0f, 0.0f, 1.0f};
    math::Vector3f m_origin;
    math::Vector3f m_light_axis{0.0f, 0.0f, 1.0f};
    float m_dist_to_screen = 0.0f;
};

// An arrow from `from` to `to` with a head 10 pixels long and 6 wide; nothing when the points
// are at most one pixel apart.
void draw_arrow(Tulo::Graphics& graphics, math::Point2f from, math::Point2f to, Tulo::Color color);

}  // namespace kovra::pick_lock
