#pragma once
// What a walk person sees: a sector in front of it whose shape comes from the picture
// graphics_dir + "/vision_sector" (apex at the middle of its bottom edge, radius its height).
// A point is seen in range, inside the sector's angle and not behind a wall that blocks sight;
// the sector is drawn as a fan of textured triangles that the walls cut off.

#include "framework/image/draw_primitives.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <array>
#include <cstddef>

namespace kovra::walk {

class WalkPerson;

// The fan of one drawing: at most `max_triangles` triangles of three vertices each.
struct VisionFan {
    static constexpr std::size_t max_triangles = 128;
    std::array<std::array<Tulo::TriVertex, 3>, max_triangles> triangles{};
    std::size_t count = 0;
};

class WalkVision {
public:
    explicit WalkVision(WalkPerson& owner) : m_owner(owner) {}

    // The picture's height; 0 (reported) without the picture.
    [[nodiscard]] float range() const;
    // The cosine of the half-angle; +infinity (nothing inside) without the picture or when it is
    // wider than twice its height (reported).
    [[nodiscard]] float cos_half_angle() const;
    [[nodiscard]] bool sees(math::Point2<float> p) const;
    void draw(Tulo::Graphics* g);
    // The textured triangles draw() would draw (the process-wide buffer); empty without the
    // picture.
    const VisionFan& build_fan();

private:
    WalkPerson& m_owner;
};

}  // namespace kovra::walk
