/*
 * Describes a parallelogram by a corner and the two sides leaving it, and handles points in terms
 * of these sides. random_point() goes a random way along both, after taking off the room the
 * figure's box needs, while contains() and clamped() share side_fractions(), which turns a point
 * into its share of each side. Until set() or set_rect() is called the area is empty and clamped()
 * hands the point back unchanged.
 */
#include "gui/field/movement_area.h"

#include "platform/random.h"

#include <algorithm>
#include <array>

namespace kovra::game::gui {

namespace {

float dot(math::Vector2<float> a, math::Vector2<float> b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// How far a box centred on the origin reaches against the axis, cut to half the axis.
float box_margin(math::Vector2<float> axis, math::Vector2<float> half, float axis_length)
{
    const std::array<math::Vector2<float>, 4> corners{{{-half.x(), -half.y()},
                                                      {half.x(), -half.y()},
                                                      {half.x(), half.y()},
                                                      {-half.x(), half.y()}}};
    float margin = 0.0f;
    for (const auto& k : corners)
        margin = std::max(margin, -dot(axis, k));
    // With half the axis as the margin the free stretch is 0, and random_point() lands on the
    // middle.
    return std::min(margin, axis_length / 2.0f);
}

float random_fraction_of_generator()
{
    return static_cast<float>(platform::rand()) / 32767.0f;
}

}  // namespace

void MovementArea::set(math::Vector2<float> a, math::Vector2<float> b, math::Vector2<float> c)
{
    m_c0 = a;
    m_c1 = b;
    m_c2 = c;
    // From (0, 0), (100, 0) and (150, 100) this gives (50, 100).
    m_c3 = a + c - b;
    m_empty = false;
}

void MovementArea::set_rect(float left, float top, float right, float bottom)
{
    set({left, top}, {right, top}, {right, bottom});
}

math::Vector2<float> MovementArea::random_point(math::Vector2<float> size) const
{
    if (m_empty)
        return {0.0f, 0.0f};
    const math::Vector2<float> e1 = m_c1 - m_c0;
    const math::Vector2<float> e2 = m_c3 - m_c0;
    const float l1 = e1.length();
    const float l2 = e2.length();
    // A degenerate axis has no direction: points stay on the other one.
    const math::Vector2<float> u = l1 > 0.0f ? e1 * (1.0f / l1) : math::Vector2<float>{};
    const math::Vector2<float> v = l2 > 0.0f ? e2 * (1.0f / l2) : math::Vector2<float>{};
    const math::Vector2<float> half{size.x() / 2.0f, size.y() / 2.0f};
    const float margin_u = box_margin(u, half, l1);
    const float margin_v = box_margin(v, half, l2);
    // The order of the two draws is part of the result: swapping them would give other points for
    // the same seed.
    const float r1 = random_fraction_of_generator();
    const float r2 = random_fraction_of_generator();
    const float t = margin_v + (l2 - 2.0f * margin_v) * r1;
    const float s = margin_u + (l1 - 2.0f * margin_u) * r2;
    return m_c0 + u * s + v * t;
}

math::Vector2<float> MovementArea::side_fractions(math::Vector2<float> point) const
{
    const math::Vector2<float> e1 = m_c1 - m_c0;
    const math::Vector2<float> e2 = m_c3 - m_c0;
    const math::Vector2<float> d = point - m_c0;
    // This is 0 when the sides are parallel or one has no length, and the division below needs it
    // to be nonzero.
    const float det = e1.x() * e2.y() - e1.y() * e2.x();
    if (det == 0.0f)
        return {0.0f, 0.0f};
    // Cramer's rule for d = e1 * x + e2 * y: sides (100, 0) and (50, 50) with d = (110, 80) give
    // 0.3 and 1.6.
    return {(d.x() * e2.y() - d.y() * e2.x()) / det, (e1.x() * d.y() - e1.y() * d.x()) / det};
}

namespace {

bool within_sides(math::Vector2<float> fractions)
{
    return fractions.x() >= 0.0f && fractions.x() <= 1.0f && fractions.y() >= 0.0f && fractions.y() <= 1.0f;
}

}  // namespace

bool MovementArea::contains(math::Vector2<float> point) const
{
    return !m_empty && within_sides(side_fractions(point));
}

math::Vector2<float> MovementArea::clamped(math::Vector2<float> point) const
{
    if (m_empty)
        return point;
    const math::Vector2<float> f = side_fractions(point);
    // Solved once: the fairy's position passes here on every update.
    if (within_sides(f))
        return point;
    // Each fraction is cut on its own: 0.3 and 1.6 become 0.3 and 1, which for sides (100, 0) and
    // (50, 50) from the origin is (80, 50).
    return m_c0 + (m_c1 - m_c0) * std::clamp(f.x(), 0.0f, 1.0f) + (m_c3 - m_c0) * std::clamp(f.y(), 0.0f, 1.0f);
}

}  // namespace kovra::game::gui
