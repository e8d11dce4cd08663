/*
 * Cuts polygons of screen-space vertices against axis-aligned bounds, in x/y or in u/v, and draws
 * the result as a triangle fan. Each bound is one pass that walks the edges of one vertex list and
 * appends the surviving corners and the crossing points to another. Four passes swap between the
 * caller's list and a scratch list, so the rectangle and unit-square clips work in place. Vertex
 * order is kept throughout, which the fan depends on.
 */
#include "framework/display/polygon_clip.h"

#include "framework/display/direct3d_interface.h"
#include "platform/display_3d_device.h"

#include <algorithm>

namespace Tulo {

void VertexList::Reserve(int count)
{
    if (count <= mCapacity)
        return;
    // The old storage is replaced only after the copy, since data() may still point into it.
    auto grown = std::make_unique<platform::TLVertex[]>(static_cast<std::size_t>(count));
    std::copy_n(data(), mCount, grown.get());
    mHeap = std::move(grown);
    mCapacity = count;
}

void VertexList::PushBack(const platform::TLVertex& vertex)
{
    if (mCount == mCapacity)
        Reserve(2 * mCapacity);
    data()[mCount++] = vertex;
}

void VertexList::Assign(const VertexList& other)
{
    // Must precede the change of mCount: growing copies mCount vertices out of the old storage.
    Reserve(other.mCount);
    mCount = other.mCount;
    std::copy_n(other.data(), other.mCount, data());
}

float GetVertexCoord(const platform::TLVertex& vertex, int axis)
{
    switch (axis) {
    case kAxisX:
        return vertex.x;
    case kAxisY:
        return vertex.y;
    case kAxisZ:
        return vertex.z;
    case kAxisU:
        return vertex.u;
    case kAxisV:
        return vertex.v;
    default:
        return 0.0f;
    }
}

// The point at t along a to b; fields not blended here, z among them, keep a's value.
platform::TLVertex InterpolateVertex(const platform::TLVertex& a, const platform::TLVertex& b, float t)
{
    platform::TLVertex r = a;
    r.x = a.x + (b.x - a.x) * t;
    r.y = a.y + (b.y - a.y) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    if (a.diffuse != b.diffuse) {
        std::uint32_t packed = 0;
        for (int shift : {24, 16, 8, 0}) {
            const int ca = static_cast<int>((a.diffuse >> shift) & 0xFF);
            const int cb = static_cast<int>((b.diffuse >> shift) & 0xFF);
            // From 255 to 0 at t = 0.5 the step -127.5 becomes -127, giving 128.
            const int c = ca + static_cast<int>(static_cast<float>(cb - ca) * t);  // truncated toward zero
            packed |= static_cast<std::uint32_t>(std::clamp(c, 0, 255)) << shift;
        }
        r.diffuse = packed;
    }
    return r;
}

namespace {

template <typename Inside>
void ClipPolygon(int axis, float value, const VertexList& in, VertexList& out, Inside inside)
{
    const int count = in.size();
    if (count < 2)
        return;
    for (int i = 0; i < count; ++i) {
        // The first edge runs from the last vertex, closing the polygon.
        const platform::TLVertex& a = in[i == 0 ? count - 1 : i - 1];
        const platform::TLVertex& b = in[i];
        const float ca = GetVertexCoord(a, axis);
        const float cb = GetVertexCoord(b, axis);
        const bool aIn = inside(ca);
        const bool bIn = inside(cb);
        if (aIn && bIn) {
            out.PushBack(b);
        } else if (aIn != bIn) {
            // The ends lie on different sides, so cb - ca is not zero; bound 0 with ca = -2 and cb
            // = 6 gives t = 0.25.
            out.PushBack(InterpolateVertex(a, b, (value - ca) / (cb - ca)));
            if (bIn)
                out.PushBack(b);
        }
    }
}

// Four passes through two lists; the result ends in `polygon`.
void ClipFourSides(VertexList& polygon, int axisA, int axisB, float minA, float minB, float maxA, float maxB)
{
    VertexList other;
    other.Clear();
    ClipPolygonMin(axisA, minA, polygon, other);
    polygon.Clear();
    ClipPolygonMin(axisB, minB, other, polygon);
    other.Clear();
    ClipPolygonMax(axisA, maxA, polygon, other);
    polygon.Clear();
    ClipPolygonMax(axisB, maxB, other, polygon);
}

}  // namespace

void ClipPolygonMin(int axis, float value, const VertexList& in, VertexList& out)
{
    ClipPolygon(axis, value, in, out, [value](float c) { return c >= value; });
}

void ClipPolygonMax(int axis, float value, const VertexList& in, VertexList& out)
{
    // A vertex exactly on the maximum counts as outside, but an edge from 4 to 10 with bound 10
    // still yields its crossing at t = 1.
    ClipPolygon(axis, value, in, out, [value](float c) { return c < value; });
}

void ClipToRect(const Rect& clip, VertexList& polygon)
{
    ClipFourSides(polygon, kAxisX, kAxisY, static_cast<float>(clip.x), static_cast<float>(clip.y),
                  static_cast<float>(clip.x + clip.width), static_cast<float>(clip.y + clip.height));
}

void ClipToUnitSquare(VertexList& polygon)
{
    ClipFourSides(polygon, kAxisU, kAxisV, 0.0f, 0.0f, 1.0f, 1.0f);
}

bool DrawPolyClipped(platform::Direct3DDevice* device, const Rect& clip, const VertexList& polygon)
{
    VertexList working(polygon);
    ClipToRect(clip, working);
    // Fewer than three corners make no triangle; having nothing to draw counts as success.
    if (working.size() <= 2 || !device)
        return true;
    return !CheckD3DError(device->draw_primitive(platform::PrimitiveType::triangle_fan, working.data(), working.size()),
                          "DrawPrimitive (Tri) 2");
}

}  // namespace Tulo
