#pragma once
// Cutting a drawn quad that is not a rectangle into smaller quads whose texture coordinates follow
// the perspective of the whole: every cut runs through the centre of the quad being cut towards
// the vanishing point of the whole quad's opposite edges, and the texture is cut at the matching
// fraction, so that two triangles per small quad do not bend the picture along a diagonal.
// Largest quad first, until no edge is longer than 20 pixels, 512 quads or a million cuts.
//
// Each warped build keeps its own division (list, cut counter and reference corners), so builds
// on the loading worker and on the main thread never share one.

#include "base/math/line2.h"
#include "base/math/point2.h"
#include "logic/geometry/position_drawing_params.h"

#include <array>
#include <cstddef>
#include <map>

namespace kovra::game::gui::obj_drawer {

// A pixel position relative to the object position and texture coordinates as fractions of the
// frame. Vertex 0 carries the texture's top-left, 1 its top-right, 2 its bottom-right, 3 its
// bottom-left; edge i runs from vertex i to vertex (i + 1) mod 4.
struct QuadVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
};
struct Quad {
    std::array<QuadVertex, 4> v;
};

// Quads by the length of their longest edge; a quad inserted under a key already present goes
// after the others.
using QuadList = std::multimap<float, Quad>;

// The edge whose squared length is strictly the greatest (the lower index on ties).
[[nodiscard]] int longest_edge(const Quad& quad);
// The longest edge's length.
[[nodiscard]] float quad_key(const Quad& quad);
void insert_quad(QuadList& quads, const Quad& quad);

class QuadDivision {
public:
    static constexpr float division_threshold = 20.0f;
    static constexpr std::size_t max_quads = 512;
    static constexpr unsigned max_cuts = 1000000;

    // The list holds the total quad; the reference corners (of the presentation's parameters)
    // fix the vanishing points of every cut.
    QuadDivision(const Quad& quad_total, const logic::PositionDrawingParams& reference);

    // Divides the largest quad while it is longer than the threshold and the limits allow. A quad
    // without a centre or cut points (self-crossing or collapsed corners) stays whole.
    void divide_quads();

    [[nodiscard]] const QuadList& quads() const { return m_quads; }
    [[nodiscard]] unsigned cut_count() const { return m_cuts; }

private:
    struct Cut {
        math::Point2<float> p1;
        math::Point2<float> p2;
        float ext0 = 0;
        float ext1 = 0;
    };
    // Divides W into two (or, when the halves' extents are unbalanced, moves the cut towards the
    // wide side first); false when it cannot be cut at all.
    bool divide_quad(const Quad& w);
    // The cut of class c through the centre of q, crossing W's edges l1 and l2; false without one.
    bool cut_through(const Quad& q, int c, math::Line2<float> l1, math::Line2<float> l2, const Quad& w, Cut& cut);

    QuadList m_quads;
    QuadList m_whole;  // quads that cannot be cut
    unsigned m_cuts = 0;
    std::array<math::Point2<float>, 4> m_reference;
};

// Half h of W at the cut points, texture cut at 0.5^k from side f (the flip), for a cut of class c.
[[nodiscard]] Quad split_quad(const Quad& w, int c, int h, math::Point2<float> p1, math::Point2<float> p2, int k,
                              bool flip);

}  // namespace kovra::game::gui::obj_drawer
