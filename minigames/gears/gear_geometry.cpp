/*
 * Turns tooth sizes and tooth counts into radii and angles, and measures how teeth and gaps lie
 * against the line between two centres. The two phase functions belong together: a gear fits its
 * driver when its gap_phase equals the required_phase.
 */
#include "minigames/gears/gear_geometry.h"

#include <cmath>

namespace kovra::gears {

GearShape gear_shape(const ToothGeometry& tooth, unsigned n)
{
    GearShape shape;
    shape.n = n;
    // The base circle is as long as its teeth and gaps together, which makes the pitch 2 pi / n.
    shape.r = static_cast<float>(n) * (tooth.l0 + tooth.d) / (2.0f * pi);
    shape.R = shape.r + tooth.h;
    if (shape.r > 0.0f) {
        shape.a = tooth.l0 / shape.r;
        shape.g = tooth.d / shape.r;
        shape.p = shape.a + shape.g;
    }
    return shape;
}

float mesh_distance(const ToothGeometry& tooth, unsigned na, unsigned nb)
{
    return gear_shape(tooth, na).r + gear_shape(tooth, nb).r + tooth.h;
}

float touch_distance(const ToothGeometry& tooth, unsigned na, unsigned nb)
{
    return gear_shape(tooth, na).R + gear_shape(tooth, nb).R;
}

bool meshes_at(const ToothGeometry& tooth, unsigned na, unsigned nb, float d2)
{
    const float near = mesh_distance(tooth, na, nb);
    const float far = touch_distance(tooth, na, nb);
    return near * near <= d2 && d2 <= far * far;
}

float squared_distance(math::Point2<float> a, math::Point2<float> b)
{
    const float dx = a.x() - b.x();
    const float dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

float wrap_pi(float v)
{
    // An infinite value would keep the loops below running for ever.
    if (!std::isfinite(v))
        return -pi;
    if (v < -pi || v >= pi)
        v = std::remainder(v, 2.0f * pi);
    // remainder can give pi itself, which the half-open range excludes.
    while (v >= pi)
        v -= 2.0f * pi;
    while (v < -pi)
        v += 2.0f * pi;
    return v;
}

namespace {

float direction_angle(math::Point2<float> from, math::Point2<float> to)
{
    return std::atan2(to.y() - from.y(), to.x() - from.x());
}

}  // namespace

float required_phase(const GearShape& a, const GearShape& b, math::Point2<float> b_position, math::Point2<float> p,
                     float x)
{
    if (a.p <= 0.0f || b.n == 0)
        return 0.0f;
    const float delta = direction_angle(p, b_position);
    const float c = a.a * 0.5f + x;
    // Picks the tooth whose middle is nearest to the line of centres.
    const float k = std::round((delta - c) / a.p);
    const float t = k * a.p + c;
    const float off = wrap_pi(t - delta);
    // B turns the other way, scaled by the tooth counts: a tooth 0.1 off on 10 teeth asks for
    // -0.05 on 20.
    return wrap_pi(-off * static_cast<float>(a.n) / static_cast<float>(b.n));
}

float gap_phase(const GearShape& b, float b_angle, math::Point2<float> b_position, math::Point2<float> p)
{
    if (b.p <= 0.0f)
        return 0.0f;
    const float delta = direction_angle(b_position, p);
    // The middle of the first gap. With c = 0.3, a pitch of 0.4 and a direction of 1.0, k is 2 and
    // the result 0.1.
    const float c = b_angle + b.a + b.g * 0.5f;
    const float k = std::round((delta - c) / b.p);
    return wrap_pi(k * b.p + c - delta);
}

}  // namespace kovra::gears
