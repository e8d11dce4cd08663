/*
 * Clips a triangle to an upright rectangle, one edge after another. Polygons travel as
 * null-terminated lists of vertex pointers: corners inside are passed on by address, and each cut
 * takes a new vertex from the shared pool. The result therefore points into the caller's triangle
 * and the pool, and holds only until the next ClipPolygonToRect, which starts the pool afresh.
 */
#include "framework/raster/clip_polygon.h"

#include <cstdint>

namespace Tulo {

// A convex polygon crosses a line at most twice, so the four edges take up to eight slots.
TriVertex gClipVertexPool[kClipVertexPoolSize];
// The next free slot. ClipEdge only raises it, so single-edge calls keep using up the pool until
// this is set back to 0.
int gClipVertexCount = 0;

namespace {

// trunc(value) as a byte; values a NaN or out-of-range factor gives are pinned, not undefined.
std::uint32_t TruncByte(double value)
{
    // Written negated because a comparison with NaN is false, which brings NaN here as well.
    if (!(value >= 0.0))
        return 0;
    if (value >= 255.0)
        return 255;
    return static_cast<std::uint32_t>(value);
}

std::uint32_t LerpColor(std::uint32_t inside, std::uint32_t outside, float t)
{
    std::uint32_t packed = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int c_out = static_cast<int>((outside >> shift) & 0xFFu);
        const int c_in = static_cast<int>((inside >> shift) & 0xFFu);
        // From 200 outside to 100 inside with t = 0.25: 200 - 100 * 0.25 = 175.
        packed |= TruncByte(c_out + static_cast<double>(c_in - c_out) * t) << shift;
    }
    return packed;
}

float Lerp(float inside, float outside, float t)
{
    return static_cast<float>((static_cast<double>(inside) - outside) * t + outside);
}

// The cut vertex; `along` picks the coordinate the edge is measured on.
void Intersect(TriVertex* result, const TriVertex& inside, const TriVertex& outside, float edge, float TriVertex::*along)
{
    // The inside vertex's share: outside at 10, inside at 30 and the edge at 15 give 0.25.
    // ClipEdge cuts only between an outside and an inside vertex, so the divisor is not the
    // difference of two equal numbers.
    const float t = static_cast<float>((static_cast<double>(edge) - outside.*along) /
                                       (static_cast<double>(inside.*along) - outside.*along));
    result->x = Lerp(inside.x, outside.x, t);
    result->y = Lerp(inside.y, outside.y, t);
    result->u = Lerp(inside.u, outside.u, t);
    result->v = Lerp(inside.v, outside.v, t);
    result->color = LerpColor(inside.color, outside.color, t);
}

// One edge step; Outside(vertex) is written so that NaN compares as inside.
template <class Outside, class Cut>
int ClipEdge(const TriVertex* const* in, const TriVertex** out, Outside outside, Cut cut)
{
    int n = 0;
    // Follows each side from cur to next, the last one closing to the first vertex. A triangle
    // with one corner outside keeps two corners and gains two cuts, so n ends at 4.
    for (int i = 0; in[i]; ++i) {
        const TriVertex* cur = in[i];
        const TriVertex* next = in[i + 1] ? in[i + 1] : in[0];
        const bool cur_out = outside(*cur);
        const bool next_out = outside(*next);
        if (!cur_out)
            out[n++] = cur;
        if (cur_out != next_out) {
            TriVertex* made = &gClipVertexPool[gClipVertexCount++];
            // The inside vertex goes first whichever way the side runs, so two triangles sharing a
            // side get the same cut.
            if (cur_out)
                cut(made, *next, *cur);
            else
                cut(made, *cur, *next);
            out[n++] = made;
        }
    }
    out[n] = nullptr;
    return n;
}

}  // namespace

void IntersectAtX(TriVertex* result, const TriVertex& inside, const TriVertex& outside, float edge)
{
    Intersect(result, inside, outside, edge, &TriVertex::x);
}

void IntersectAtY(TriVertex* result, const TriVertex& inside, const TriVertex& outside, float edge)
{
    Intersect(result, inside, outside, edge, &TriVertex::y);
}

int ClipPolygonLeft(const TriVertex* const* in, const TriVertex** out, float edge)
{
    // The comparison is strict: a vertex exactly on the edge is kept and causes no cut.
    return ClipEdge(
        in, out, [edge](const TriVertex& p) { return p.x < edge; },
        [edge](TriVertex* r, const TriVertex& i, const TriVertex& o) { IntersectAtX(r, i, o, edge); });
}

int ClipPolygonRight(const TriVertex* const* in, const TriVertex** out, float edge)
{
    return ClipEdge(
        in, out, [edge](const TriVertex& p) { return p.x > edge; },
        [edge](TriVertex* r, const TriVertex& i, const TriVertex& o) { IntersectAtX(r, i, o, edge); });
}

int ClipPolygonTop(const TriVertex* const* in, const TriVertex** out, float edge)
{
    // Top is the smaller y.
    return ClipEdge(
        in, out, [edge](const TriVertex& p) { return p.y < edge; },
        [edge](TriVertex* r, const TriVertex& i, const TriVertex& o) { IntersectAtY(r, i, o, edge); });
}

int ClipPolygonBottom(const TriVertex* const* in, const TriVertex** out, float edge)
{
    return ClipEdge(
        in, out, [edge](const TriVertex& p) { return p.y > edge; },
        [edge](TriVertex* r, const TriVertex& i, const TriVertex& o) { IntersectAtY(r, i, o, edge); });
}

int ClipPolygonToRect(const TriVertex** out, const TriVertex* const* in, float left, float right, float top,
                      float bottom)
{
    gClipVertexCount = 0;
    const TriVertex* input[4] = {in[0], in[1], in[2], nullptr};
    const TriVertex* scratch[kClipVertexPoolSize];
    // If the left edge rejects everything, nothing else writes to out.
    out[0] = nullptr;
    if (ClipPolygonLeft(input, scratch, left) < 3)
        return 0;
    // The steps alternate between scratch and out, since ClipEdge may write two vertices for one
    // read and would overrun its own input. The fourth step ends in out.
    if (ClipPolygonRight(scratch, out, right) < 3) {
        out[0] = nullptr;
        return 0;
    }
    if (ClipPolygonTop(out, scratch, top) < 3) {
        out[0] = nullptr;
        return 0;
    }
    return ClipPolygonBottom(scratch, out, bottom);
}

}  // namespace Tulo
