#pragma once
// The quadrilateral in which a flying figure (a ghost, the hint fairy) may move, and the random
// points at which a figure of a given size lies inside it whole.

#include "base/math/vector2.h"

namespace kovra::game::gui {

class MovementArea {
public:
    // The parallelogram a, b, c, a + c - b; a rectangle is passed as (left, top), (right, top),
    // (right, bottom).
    void set(math::Vector2<float> a, math::Vector2<float> b, math::Vector2<float> c);
    void set_rect(float left, float top, float right, float bottom);
    [[nodiscard]] bool empty() const { return m_empty; }

    // A point at which a figure of that size, centred there, lies inside the area; on an axis too
    // short for it, the axis's middle. Draws two values of the shared generator (the second axis
    // first); (0, 0) for an empty area, without a draw.
    [[nodiscard]] math::Vector2<float> random_point(math::Vector2<float> size) const;
    // Whether the point lies inside the area (its edges included); false for an empty area.
    [[nodiscard]] bool contains(math::Vector2<float> point) const;
    // The point of the area nearest along its two sides: the point itself when inside.
    [[nodiscard]] math::Vector2<float> clamped(math::Vector2<float> point) const;

private:
    // The point's place along the two sides from the first corner, each 0 to 1 inside.
    [[nodiscard]] math::Vector2<float> side_fractions(math::Vector2<float> point) const;

    bool m_empty = true;
    math::Vector2<float> m_c0, m_c1, m_c2, m_c3;
};

}  // namespace kovra::game::gui
