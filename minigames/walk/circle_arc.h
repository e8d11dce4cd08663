#pragma once
// An arc held as two vectors from its circle's centre (start and end) and the direction of
// travel at the start: the working value of the clipping of arc paths. Vectors off the circle
// by more than 0.00001 are snapped onto it when made or transformed; what stays off is reported.

#include "base/math/circle2.h"
#include "minigames/walk/plane_geometry.h"

#include <vector>

namespace kovra::walk {

class CircleArc {
public:
    CircleArc(math::Circle2<float> circle, Vector v0, Vector v1, Vector direction);

    [[nodiscard]] math::Circle2<float> circle() const { return m_circle; }
    [[nodiscard]] Vector v0() const { return m_v0; }
    [[nodiscard]] Vector v1() const { return m_v1; }

    // Start and end within 0.001.
    [[nodiscard]] bool is_empty() const;
    [[nodiscard]] bool is_counter_clockwise() const;
    void set_v1(Vector v);
    // The end moves onto the start.
    void collapse();
    // Whether the point at v (from the centre) lies on the arc: the start belongs to it, the
    // end does not.
    [[nodiscard]] bool contains(Vector v) const;
    // Each vector p becomes (dot(p, a), dot(p, b)), then the snapping.
    void transform(Vector a, Vector b);

private:
    void snap();
    void check_v1() const;

    math::Circle2<float> m_circle;
    Vector m_v0;
    Vector m_v1;
    Vector m_dir;
};

// (r - eps)^2 <= |v|^2 <= (r + eps)^2.
[[nodiscard]] bool equal_with_epsilon(Vector v, float r, float eps);

// The arcs of the circle (radius R, centred at the origin) inside the band a <= x <= b,
// lo < y < hi of a local frame, appended to `arcs`: the left half's arcs, then the mirrored
// right half's.
void blocked_arcs(math::Circle2<float> circle, float a, float b, float lo, float hi, std::vector<CircleArc>& arcs);

}  // namespace kovra::walk
