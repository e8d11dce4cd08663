#pragma once
// Clipping of convex polygons against one axis-aligned plane at a time (Sutherland-Hodgman),
// interpolating position, texture coordinates and colour. Used in screen space (x, y) before
// hardware draws that may leave their clip, and in texture space (u, v) to split triangles
// over texture pieces.

#include "framework/image/rect.h"
#include "platform/display_3d_vertex.h"
#include "platform/platform_fwd.h"

#include <cstddef>
#include <memory>

namespace Tulo {

// A growable vertex array with room for 100 vertices inside itself, so typical polygons (a
// clipped quad has at most 8 vertices) need no heap.
class VertexList {
public:
    static constexpr int kInlineCapacity = 100;

    VertexList() = default;
    VertexList(const VertexList& other) { Assign(other); }
    VertexList& operator=(const VertexList& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }

    void PushBack(const platform::TLVertex& vertex);
    void Reserve(int count);
    void Assign(const VertexList& other);
    void Clear() { mCount = 0; }

    [[nodiscard]] int size() const { return mCount; }
    [[nodiscard]] int capacity() const { return mCapacity; }
    [[nodiscard]] bool IsInline() const { return mHeap == nullptr; }
    [[nodiscard]] platform::TLVertex* data() { return mHeap ? mHeap.get() : mInline; }
    [[nodiscard]] const platform::TLVertex* data() const { return mHeap ? mHeap.get() : mInline; }
    platform::TLVertex& operator[](int i) { return data()[i]; }
    const platform::TLVertex& operator[](int i) const { return data()[i]; }

private:
    platform::TLVertex mInline[kInlineCapacity];
    std::unique_ptr<platform::TLVertex[]> mHeap;
    int mCount = 0;
    int mCapacity = kInlineCapacity;
};

enum VertexAxis { kAxisX = 0, kAxisY = 1, kAxisZ = 2, kAxisU = 3, kAxisV = 4 };

// The coordinate of an axis; 0 for an unknown axis.
[[nodiscard]] float GetVertexCoord(const platform::TLVertex& vertex, int axis);
// Position and texture coordinates interpolated; each colour channel truncated toward zero.
[[nodiscard]] platform::TLVertex InterpolateVertex(const platform::TLVertex& a, const platform::TLVertex& b, float t);
// Appends to out the part with coordinate >= value (Min) or < value (Max).
void ClipPolygonMin(int axis, float value, const VertexList& in, VertexList& out);
void ClipPolygonMax(int axis, float value, const VertexList& in, VertexList& out);
// Clips to the rectangle and draws what remains as a triangle fan. False when a draw failed.
bool DrawPolyClipped(platform::Direct3DDevice* device, const Rect& clip, const VertexList& polygon);
// Clips in place to 0 <= u < 1 and 0 <= v < 1.
void ClipToUnitSquare(VertexList& polygon);
// The list clipped to the rectangle (the polygon DrawPolyClipped draws).
void ClipToRect(const Rect& clip, VertexList& polygon);

}  // namespace Tulo
