#pragma once
// Sutherland-Hodgman clipping of one triangle against a clip rectangle, on vertex pointers: inside
// vertices are never copied; vertices made at crossings go to a shared pool that is valid until
// the next clip. Not reentrant: one thread at a time.

#include "framework/raster/raster_types.h"

namespace Tulo {

inline constexpr int kClipVertexPoolSize = 64;
extern TriVertex gClipVertexPool[kClipVertexPoolSize];
extern int gClipVertexCount;

// Clips the triangle in[0..2] to left <= x <= right, top <= y <= bottom (edges inclusive; a
// coordinate that does not compare counts as inside). Writes the polygon's vertex pointers to out
// followed by a null; returns their count, 0 when nothing is left. out needs room for 64 pointers.
int ClipPolygonToRect(const TriVertex** out, const TriVertex* const* in, float left, float right, float top,
                      float bottom);

// One edge of the clip: null-terminated in, out written and null-terminated; returns the count.
int ClipPolygonLeft(const TriVertex* const* in, const TriVertex** out, float edge);    // keeps x >= edge
int ClipPolygonRight(const TriVertex* const* in, const TriVertex** out, float edge);   // keeps x <= edge
int ClipPolygonTop(const TriVertex* const* in, const TriVertex** out, float edge);     // keeps y >= edge
int ClipPolygonBottom(const TriVertex* const* in, const TriVertex** out, float edge);  // keeps y <= edge

// The vertex where the side from inside to outside crosses the vertical (x) or horizontal (y)
// edge, interpolated from the outside vertex.
void IntersectAtX(TriVertex* result, const TriVertex& inside, const TriVertex& outside, float edge);
void IntersectAtY(TriVertex* result, const TriVertex& inside, const TriVertex& outside, float edge);

}  // namespace Tulo
