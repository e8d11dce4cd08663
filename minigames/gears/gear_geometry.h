#pragma once
// The tooth geometry of the gears: radii and angular widths from the tooth sizes and the number
// of teeth, the band of centre distances in which two gears mesh, and the phases that say how
// far a gear's gap is from receiving its driver's nearest tooth.

#include "base/math/point2.h"

namespace kovra::gears {

inline constexpr float pi = 3.1415927f;

// Pixels: tooth height, width at the base and at the top, gap between two teeth at the base.
struct ToothGeometry {
    float h = 0.0f;
    float l0 = 0.0f;
    float l1 = 0.0f;
    float d = 0.0f;
};

struct GearShape {
    unsigned n = 0;     // teeth
    float r = 0.0f;     // base radius
    float R = 0.0f;     // tip radius
    float a = 0.0f;     // angular width of a tooth
    float g = 0.0f;     // angular width of a gap
    float p = 0.0f;     // pitch, a + g
};

// A gear without teeth, or a geometry of zero size, has zero radii and angles.
[[nodiscard]] GearShape gear_shape(const ToothGeometry& tooth, unsigned n);

// r_A + r_B + h: the closest two gears may stand; R_A + R_B: where their tips just touch.
[[nodiscard]] float mesh_distance(const ToothGeometry& tooth, unsigned na, unsigned nb);
[[nodiscard]] float touch_distance(const ToothGeometry& tooth, unsigned na, unsigned nb);
// Whether gears of na and nb teeth mesh at squared centre distance d2: both band ends count.
[[nodiscard]] bool meshes_at(const ToothGeometry& tooth, unsigned na, unsigned nb, float d2);

[[nodiscard]] float squared_distance(math::Point2<float> a, math::Point2<float> b);
// v brought into [-pi, pi) by whole turns.
[[nodiscard]] float wrap_pi(float v);

// The offset from the line of centres that B's gap must have to receive the tooth of A nearest
// to B, with A's angle x and A's centre at p.
[[nodiscard]] float required_phase(const GearShape& a, const GearShape& b, math::Point2<float> b_position,
                                   math::Point2<float> p, float x);
// Where B's gap nearest to the direction of p lies, as an offset from that direction.
[[nodiscard]] float gap_phase(const GearShape& b, float b_angle, math::Point2<float> b_position,
                              math::Point2<float> p);

}  // namespace kovra::gears
