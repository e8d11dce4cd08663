/*
 * Cuts a quad into smaller ones by working through a list sorted by longest edge. The list starts
 * with the whole quad; divide_quads takes out the longest entry, and divide_quad gets two cut
 * points from cut_through and the two halves from split_quad, which go back into the list. Quads
 * that cannot be cut wait in m_whole and rejoin the list last, so quads() is complete only once
 * divide_quads has returned.
 */
#include "gui/view/quad_division.h"

#include "base/math/vector2.h"
#include "base/debug/profiler.h"
#include "logic/geometry/drawing_quad.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui::obj_drawer {

namespace {

using math::Line2;
using math::Point2;

Point2<float> at(const QuadVertex& v)
{
    return {v.x, v.y};
}

float distance(Point2<float> a, Point2<float> b)
{
    return std::sqrt((a - b).length_squared());
}

// The pixel comes in ready-made and only u and v are interpolated, because under perspective the
// fraction along the edge on screen differs from the fraction in the texture.
QuadVertex lerp_texture(const QuadVertex& from, const QuadVertex& to, float s, Point2<float> pixel)
{
    return {pixel.x(), pixel.y(), from.u + s * (to.u - from.u), from.v + s * (to.v - from.v)};
}

// The crossing of the diagonals (from vertex 1 towards 3, and from vertex 0 towards 2).
bool centre_of(const Quad& q, Point2<float>& centre)
{
    const Line2<float> a(at(q.v[1]), at(q.v[3]) - at(q.v[1]));
    const Line2<float> b(at(q.v[0]), at(q.v[2]) - at(q.v[0]));
    return math::intersect_lines(a, b, centre);
}

}  // namespace

int longest_edge(const Quad& quad)
{
    int longest = 0;
    float best = -1.0f;
    for (int i = 0; i < 4; ++i) {
        const float squared = (at(quad.v[(i + 1) % 4]) - at(quad.v[i])).length_squared();
        if (squared > best) {
            best = squared;
            longest = i;
        }
    }
    return longest;
}

float quad_key(const Quad& quad)
{
    const int i = longest_edge(quad);
    return std::sqrt((at(quad.v[(i + 1) % 4]) - at(quad.v[i])).length_squared());
}

void insert_quad(QuadList& quads, const Quad& quad)
{
    quads.insert({quad_key(quad), quad});
}

Quad split_quad(const Quad& w, int c, int h, Point2<float> p1, Point2<float> p2, int k, bool flip)
{
    // k = 1 cuts the texture in the middle; k = 2 gives t = 0.25, which puts the cut a quarter in
    // from half 1's outer edge with flip and a quarter in from half 0's without it, for both
    // classes.
    const float t = std::pow(0.5f, static_cast<float>(k));
    const QuadVertex* v = w.v.data();
    if (c == 1) {
        const float s = flip ? t : 1.0f - t;
        const QuadVertex a = lerp_texture(v[0], v[1], s, p1);
        const QuadVertex b = lerp_texture(v[3], v[2], s, p2);
        return h == 0 ? Quad{{a, v[1], v[2], b}} : Quad{{v[0], a, b, v[3]}};
    }
    const float s = flip ? 1.0f - t : t;
    const QuadVertex a = lerp_texture(v[1], v[2], s, p1);
    const QuadVertex b = lerp_texture(v[0], v[3], s, p2);
    return h == 0 ? Quad{{v[0], v[1], a, b}} : Quad{{b, a, v[2], v[3]}};
}

QuadDivision::QuadDivision(const Quad& quad_total, const logic::PositionDrawingParams& reference)
    : m_reference(reference.corners)
{
    insert_quad(m_quads, quad_total);
}

void QuadDivision::divide_quads()
{
    const ProfileScope scope("ObjDrawer::divide_quads()");
    m_cuts = 0;
    while (m_quads.size() + m_whole.size() < max_quads && m_cuts < max_cuts && !m_quads.empty()) {
        const auto last = std::prev(m_quads.end());
        if (last->first <= division_threshold)
            break;
        // Copied, because the erase below destroys the entry.
        const Quad w = last->second;
        m_quads.erase(last);
        // A failed quad must not return to m_quads: its key would still be the greatest and the
        // loop would take it again without end.
        if (!divide_quad(w))
            insert_quad(m_whole, w);
    }
    for (const auto& [key, quad] : m_whole)
        m_quads.insert({key, quad});
    m_whole.clear();
}

bool QuadDivision::cut_through(const Quad& q, int c, Line2<float> l1, Line2<float> l2, const Quad& w, Cut& cut)
{
    Point2<float> centre;
    if (!centre_of(q, centre))
        return false;
    const Line2<float> line = logic::iso_line(m_reference, c, centre);
    Point2<float> p1, p2;
    if (!math::intersect_lines(line, l1, p1) || !math::intersect_lines(line, l2, p2))
        return false;
    // The caller's cut is written only from here on, so a failed call leaves its old points
    // intact.
    ++m_cuts;
    // The extents run to W's corners even when q is a piece of W, so they measure the two parts W
    // would be split into.
    const auto pixel = [&w](int i) { return at(w.v[i]); };
    cut.p1 = p1;
    cut.p2 = p2;
    if (c == 1) {
        cut.ext0 = std::max(distance(pixel(1), p1), distance(pixel(2), p2));
        cut.ext1 = std::max(distance(pixel(0), p1), distance(pixel(3), p2));
    } else {
        cut.ext0 = std::max(distance(pixel(1), p1), distance(pixel(0), p2));
        cut.ext1 = std::max(distance(pixel(2), p1), distance(pixel(3), p2));
    }
    return true;
}

bool QuadDivision::divide_quad(const Quad& w)
{
    const int c = 1 - longest_edge(w) % 2;
    const auto pixel = [&w](int i) { return at(w.v[i]); };
    const Line2<float> l1 = c == 1 ? Line2<float>(pixel(0), pixel(1) - pixel(0))
                                   : Line2<float>(pixel(1), pixel(2) - pixel(1));
    const Line2<float> l2 = c == 1 ? Line2<float>(pixel(2), pixel(3) - pixel(2))
                                   : Line2<float>(pixel(3), pixel(0) - pixel(3));
    Cut cut;
    if (!cut_through(w, c, l1, l2, w, cut))
        return false;
    const auto longer = [](float extent) { return extent > division_threshold; };
    // With extents such as 60 and 40 both sides agree and the middle of the texture will do; 15
    // and 30 disagree and go on below.
    if (longer(cut.ext0) == longer(cut.ext1)) {
        insert_quad(m_quads, split_quad(w, c, 0, cut.p1, cut.p2, 1, false));
        insert_quad(m_quads, split_quad(w, c, 1, cut.p1, cut.p2, 1, false));
        return true;
    }
    // One half is wide, the other narrow: halve the texture step towards the wide side's far
    // edge until the narrow piece is wider than the threshold.
    const int f = cut.ext1 >= cut.ext0 ? 1 : 0;
    const bool flip = f == 1;
    int k = 1;
    // For 15 and 30 the cut moves to the centre of half 1, texture fraction 0.25. If that fails,
    // the first cut and k = 1 still match and give plain halves.
    if (cut_through(split_quad(w, c, f, cut.p1, cut.p2, k, flip), c, l1, l2, w, cut)) {
        k = 2;
        while (m_cuts < max_cuts) {
            if (longer(f == 1 ? cut.ext0 : cut.ext1))
                break;
            const Quad t = split_quad(w, c, f, cut.p1, cut.p2, k, flip);
            Cut next;
            if (!cut_through(t, c, l1, l2, w, next))
                break;
            // The cut and k advance together, since 0.5^k is the texture fraction of exactly this
            // cut.
            cut = next;
            ++k;
        }
    }
    insert_quad(m_quads, split_quad(w, c, 0, cut.p1, cut.p2, k, flip));
    insert_quad(m_quads, split_quad(w, c, 1, cut.p1, cut.p2, k, flip));
    return true;
}

}  // namespace kovra::game::gui::obj_drawer
