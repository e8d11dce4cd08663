/*
 * Tells whether a person sees a point, and builds and draws the area it sees. The drawing starts
 * with three triangles over the sector picture's rectangle in front of the person, cuts them by
 * the sight-blocking walls near it, gives each vertex its place in the picture and last closes the
 * seams. These steps share one fan, so a new build overwrites the one before, whoever it was for.
 * Until the seams are closed, each triangle's first vertex is the person's position, and the
 * cutting relies on this. The point test needs no fan.
 */
#include "minigames/walk/walk_vision.h"

#include "minigames/walk/plane_geometry.h"
#include "minigames/walk/walk_person.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/math/segment2.h"
#include "base/math/vector2.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <numbers>

namespace kovra::walk {

namespace {

using P = math::Point2<float>;
using V = math::Vector2<float>;
using Triangle = std::array<Tulo::TriVertex, 3>;


// One buffer for every vision, rebuilt by each drawing, so that drawing allocates nothing.
VisionFan g_fan;
std::vector<std::size_t> g_delete_list;

P at(const Tulo::TriVertex& v)
{
    return {v.x, v.y};
}

Tulo::TriVertex vertex(P p)
{
    Tulo::TriVertex v;
    v.x = p.x();
    v.y = p.y();
    return v;
}

bool degenerate(P a, P b, P c, float eps)
{
    // The cross product is twice the area, so with eps 0.1 a triangle fails when a side is under
    // 0.1 pixel or twice its area is under 0.01.
    const float e2 = eps * eps;
    return (b - a).length_squared() < e2 || (c - a).length_squared() < e2 || (c - b).length_squared() < e2 ||
           std::fabs(math::cross(b - a, c - a)) < e2;
}

bool add_triangle(const Tulo::TriVertex& a, const Tulo::TriVertex& b, const Tulo::TriVertex& c)
{
    if (degenerate(at(a), at(b), at(c), 0.1f))
        return false;
    if (g_fan.count >= VisionFan::max_triangles) {
        const std::string text =
            "Треугольников понадобилось больше чем g_triangles_num_max = " + std::to_string(VisionFan::max_triangles);
        report_expectation(text.c_str());
        return false;
    }
    g_fan.triangles[g_fan.count++] = {a, b, c};
    return true;
}

bool add_triangle(P a, P b, P c)
{
    return add_triangle(vertex(a), vertex(b), vertex(c));
}

void remove_triangle(std::size_t i)
{
    if (i + 1 < g_fan.count)
        g_fan.triangles[i] = g_fan.triangles[g_fan.count - 1];
    --g_fan.count;
}

bool on_segment(P p, P a, P b, float tol)
{
    const V d = b - a;
    const V e = p - a;
    const float along = math::dot(e, d);
    return std::fabs(math::cross(e, d)) <= tol && along >= -tol && along <= d.length_squared() + tol;
}

bool inside_triangle(P p, P a, P b, P c)
{
    const float e_ab = math::cross(b - a, p - a);
    const float e_bc = math::cross(c - b, p - b);
    const float e_ca = math::cross(a - c, p - c);
    // Inside the triangle the three edge products share a sign, whichever way its corners run, so
    // each pair multiplies to a positive number; the small negative bound lets in points on an
    // edge.
    return e_ab * e_bc > -0.00001f && e_bc * e_ca > -0.00001f && e_ab * e_ca > -0.00001f;
}

bool line_crossing(P a0, P a1, P b0, P b1, P& out)
{
    return math::intersect_lines(math::Line2<float>(a0, a1 - a0), math::Line2<float>(b0, b1 - b0), out);
}

// Where the ray from V0 through p meets the far edge (V1, V2).
bool project_from_apex(const Triangle& t, P p, P& out)
{
    const P v0 = at(t[0]), v1 = at(t[1]), v2 = at(t[2]);
    // A point on this edge maps exactly to the edge's far end, so the triangle that clip_by() then
    // adds beside the edge is flat and gets refused.
    if (on_segment(p, v0, v1, 0.001f)) {
        out = v1;
        return true;
    }
    if (on_segment(p, v0, v2, 0.001f)) {
        out = v2;
        return true;
    }
    if (on_segment(p, v1, v2, 0.001f)) {
        out = p;
        return true;
    }
    if (!inside_triangle(p, v0, v1, v2))
        return false;
    if (std::fabs(math::cross(p - v0, v1 - v2)) <= FLT_EPSILON)
        report_expectation("abs(cross(p - get_pixel(triangle[0]), get_pixel(triangle[1]) - get_pixel(triangle[2]))) > FLT_EPSILON");
    if (!line_crossing(v1, v2, v0, p, out)) {
        report_expectation("is_point_inside_triangle: check_point_inside_triangle == true && intersect == false");
        return false;
    }
    return true;
}

float wrapped_angle(V v)
{
    float a = std::atan2(v.y(), v.x());
    while (a < 0.0f)
        a += 2.0f * std::numbers::pi_v<float>;
    while (a >= 2.0f * std::numbers::pi_v<float>)
        a -= 2.0f * std::numbers::pi_v<float>;
    return a;
}

// Whether turning from angle a to angle b by the shorter way goes forward.
bool forward(float a, float b)
{
    const float diff = b - a;
    return (diff >= 0.0f) != (std::fabs(diff) > std::numbers::pi_v<float>);
}

bool crosses(P s0, P s1, P a, P b)
{
    return segments_intersect(math::Segment2<float>(s0, s1), math::Segment2<float>(a, b));
}

// Cuts every triangle of the fan made before this wall by the wall s (s0, s1).
void clip_by(P s0, P s1)
{
    ProfileScope scope("segment intersect triangles");
    g_delete_list.clear();
    // Triangles added during the loop land past this count and are not cut by the same wall again.
    const std::size_t before = g_fan.count;
    for (std::size_t t = 0; t < before; ++t) {
        const Triangle triangle = g_fan.triangles[t];
        const P v0 = at(triangle[0]), v1 = at(triangle[1]), v2 = at(triangle[2]);
        // The steps below go from v1 to v2, so the wall's ends must run round the apex in the same
        // direction; otherwise they are swapped.
        if (forward(wrapped_angle(v1 - v0), wrapped_angle(v2 - v0)) !=
            forward(wrapped_angle(s0 - v0), wrapped_angle(s1 - v0)))
            std::swap(s0, s1);
        P p1 = v1, p2 = v2, out;
        bool changed = false;
        // p1 is where the part not yet settled begins. With the apex at (0, 0), v1 (10, -10), v2
        // (10, 10) and a wall from (5, -2) to (5, 2), three triangles come out: apex, (10, -10),
        // (10, -4) beside the wall; apex, (5, -2), (5, 2) up to it; and apex, (10, 4), (10, 10) on
        // its other side.
        if (crosses(s0, s1, v0, v1)) {
            if (!line_crossing(v0, v1, s0, s1, p1))
                report_expectation("ok");
            changed = true;
        }
        if (project_from_apex(triangle, s0, out)) {
            changed = true;
            add_triangle(v0, p1, out);
            p1 = s0;
        }
        // The wall passes the far edge at x, so the border of the view changes there between wall
        // and far edge, and the triangle is split.
        if (crosses(s0, s1, v1, v2)) {
            changed = true;
            P x;
            if (!line_crossing(v1, v2, s0, s1, x)) {
                report_expectation("ok");
            } else {
                add_triangle(v0, p1, x);
                p1 = x;
            }
        }
        // The wall ends inside the triangle: the piece up to s1 is closed, and the rest starts
        // again on the far edge behind s1.
        if (project_from_apex(triangle, s1, out)) {
            changed = true;
            add_triangle(v0, p1, s1);
            p1 = out;
        }
        if (crosses(s0, s1, v0, v2)) {
            if (!line_crossing(v0, v2, s0, s1, p2))
                report_expectation("ok");
            changed = true;
        }
        if (changed) {
            g_fan.triangles[t][1] = vertex(p1);
            g_fan.triangles[t][2] = vertex(p2);
            if (degenerate(v0, p1, p2, 0.1f))
                g_delete_list.push_back(t);
        }
    }
    // remove_triangle() moves the last triangle into the freed place, so this goes from the
    // highest index down: with 1 and 5 listed out of six, removing 1 first would move triangle 5,
    // itself due to go, into place 1.
    for (auto it = g_delete_list.rbegin(); it != g_delete_list.rend(); ++it)
        remove_triangle(*it);
}

// Adjacent triangles whose edges no longer meet after the clipping get the gap between them
// filled, so that no seam shows.
void repair_seams(float reference)
{
    // Ordered by the angle of the first edge measured from a fixed direction behind the person
    // (a strict order: the fan lies in front, far from the reference).
    std::sort(g_fan.triangles.begin(), g_fan.triangles.begin() + static_cast<std::ptrdiff_t>(g_fan.count),
              [reference](const Triangle& a, const Triangle& b) {
                  // Adding a full turn to negative differences puts the jump from 2π to 0 behind
                  // the person, where it does not split the fan.
                  const auto key = [reference](const Triangle& t) {
                      float k = wrapped_angle(at(t[1]) - at(t[0])) - reference;
                      return k < 0.0f ? k + 2.0f * std::numbers::pi_v<float> : k;
                  };
                  return key(a) < key(b);
              });
    const std::size_t count = g_fan.count;
    std::size_t added = 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        Triangle& a = g_fan.triangles[i];
        Triangle& b = g_fan.triangles[i + 1];
        if (at(a[2]) == at(b[1]))
            continue;
        const P apex = at(a[0]);
        const bool room = count + added < VisionFan::max_triangles;
        // The nearer vertex becomes common to both triangles, and the added one restores the area
        // cut off. With the apex at (0, 0), a[2] (5, 2), b[1] (10, 4) and b[2] (10, 10), b[1]
        // becomes (5, 2) and the added triangle is (5, 2), (10, 10), (10, 4).
        if ((at(a[2]) - apex).length_squared() <= (at(b[1]) - apex).length_squared()) {
            const Tulo::TriVertex remembered = b[1];
            b[1] = a[2];
            if (room)
                g_fan.triangles[count + added++] = {a[2], b[2], remembered};
        } else {
            const Tulo::TriVertex remembered = a[2];
            a[2] = b[1];
            if (room)
                g_fan.triangles[count + added++] = {a[1], b[1], remembered};
        }
    }
    g_fan.count += added;
}

}  // namespace

// The range is the sector picture's height in pixels; without a picture it is 0, and sees() then
// refuses every point.
float WalkVision::range() const
{
    WalkWorld* world = m_owner.game();
    const auto picture = world ? world->image(world->person_settings().graphics_dir + "/vision_sector") : nullptr;
    if (!picture) {
        report_expectation("image");
        return 0.0f;
    }
    return static_cast<float>(picture->GetHeight());
}

float WalkVision::cos_half_angle() const
{
    WalkWorld* world = m_owner.game();
    const auto picture = world ? world->image(world->person_settings().graphics_dir + "/vision_sector") : nullptr;
    if (!picture)
        return std::numeric_limits<float>::infinity();
    const float r = static_cast<float>(picture->GetHeight());
    const float w_half = static_cast<float>(picture->GetWidth()) / 2.0f;
    // A height under half the width would put a negative number under the root, and the resulting
    // NaN would slip through the comparison in sees(); infinity fails it for every point.
    if (r < w_half) {
        report_expectation("r >= w_half");
        return std::numeric_limits<float>::infinity();
    }
    // A picture 120 wide and 100 high gives sqrt(10000 - 3600) / 100 = 0.8, a half angle of about
    // 37 degrees.
    return std::sqrt(r * r - w_half * w_half) / r;
}

bool WalkVision::sees(math::Point2<float> p) const
{
    const P q = m_owner.position();
    const V to = p - q;
    const float range_now = range();
    if (to.length_squared() > range_now * range_now)
        return false;
    if (p == q)
        return false;  // no direction: the owner does not see its own position
    const V n = to / to.length();
    const V facing{std::cos(m_owner.angle()), std::sin(m_owner.angle())};
    if (math::dot(facing, n) < cos_half_angle())
        return false;
    WalkWorld* world = m_owner.game();
    if (!world)
        return false;
    // Two parallel sight lines, 0.002 pixel apart, must both be clear, so touching a wall with
    // either one counts as blocked.
    const V side = V{n.y(), -n.x()} * 0.001f;
    const WalkCollisions& walls = world->collisions();
    return !walls.collision_exists(math::Segment2<float>(q - side, p - side)) &&
           !walls.collision_exists(math::Segment2<float>(q + side, p + side));
}

const VisionFan& WalkVision::build_fan()
{
    g_fan.count = 0;
    WalkWorld* world = m_owner.game();
    const auto picture = world ? world->image(world->person_settings().graphics_dir + "/vision_sector") : nullptr;
    if (!picture) {
        report_expectation("image");
        return g_fan;
    }
    const float w = static_cast<float>(picture->GetWidth());
    const float h = static_cast<float>(picture->GetHeight());
    const P apex = m_owner.position();
    const V d{std::cos(m_owner.angle()), std::sin(m_owner.angle())};
    const V p{d.y(), -d.x()};
    // lx runs across the view and ly backwards from the apex. Facing right from (0, 0) with a
    // picture 100 wide and 200 high, c[0][0] is the far corner (200, -50) and c[1][1] the near one
    // (0, 50).
    const auto place = [&](float lx, float ly) { return apex + p * -lx + d * -ly; };
    Tulo::TriVertex a = vertex(apex);
    Tulo::TriVertex c[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            c[i][j] = vertex(place((static_cast<float>(i) - 0.5f) * w, (static_cast<float>(j) - 1.0f) * h));
    g_fan.triangles[0] = {a, c[0][1], c[0][0]};
    g_fan.triangles[1] = {a, c[0][0], c[1][0]};
    g_fan.triangles[2] = {a, c[1][0], c[1][1]};
    g_fan.count = 3;

    float min_x = apex.x(), max_x = apex.x(), min_y = apex.y(), max_y = apex.y();
    bool first = true;
    for (const auto& row : c) {
        for (const Tulo::TriVertex& corner : row) {
            min_x = first ? corner.x : std::min(min_x, corner.x);
            max_x = first ? corner.x : std::max(max_x, corner.x);
            min_y = first ? corner.y : std::min(min_y, corner.y);
            max_y = first ? corner.y : std::max(max_y, corner.y);
            first = false;
        }
    }
    {
        ProfileScope scope("cycle for segments");
        for (const WalkSegment& wall : world->collisions().segments()) {
            if (!wall.blocks_sight)
                continue;
            const P s0 = wall.segment.first();
            const P s1 = wall.segment.second();
            // The wall's box, one pixel larger each way, against the sector's box.
            const float left = std::min(s0.x(), s1.x()), right = std::max(s0.x(), s1.x()) + 1.0f;
            const float top = std::min(s0.y(), s1.y()), bottom = std::max(s0.y(), s1.y()) + 1.0f;
            if (right < min_x || left > max_x || bottom < min_y || top > max_y)
                continue;
            clip_by(s0, s1);
        }
    }
    // px and py turn a vertex back into picture pixels: c[0][0] becomes (0, 0), and the apex (0.5,
    // 1) after the division. This must come before repair_seams(), which copies whole vertices,
    // texture places included.
    for (std::size_t t = 0; t < g_fan.count; ++t) {
        for (Tulo::TriVertex& v : g_fan.triangles[t]) {
            const V rel = at(v) - apex;
            const float px = w * 0.5f - math::dot(rel, p);
            const float py = h - math::dot(rel, d);
            v.u = std::clamp(px / w, 0.0f, 1.0f);
            v.v = std::clamp(py / h, 0.0f, 1.0f);
            v.color = 0;
        }
    }
    repair_seams(wrapped_angle(V{-d.x(), -d.y()}));
    return g_fan;
}

void WalkVision::draw(Tulo::Graphics* g)
{
    ProfileScope scope("WalkVision::draw()");
    WalkWorld* world = m_owner.game();
    const auto picture = world ? world->image(world->person_settings().graphics_dir + "/vision_sector") : nullptr;
    const VisionFan& fan = build_fan();
    if (!picture || fan.count == 0)
        return;
    g->DrawTrianglesTex(picture.get(), &fan.triangles[0][0], static_cast<int>(fan.count));
}

}  // namespace kovra::walk
