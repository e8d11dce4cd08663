#pragma once
// The vertex of the game's textured triangle lists: x, y, u, v as floats and a packed ARGB
// colour (0: the drawing context's colour). It is the drawing context's own triangle vertex.

#include "framework/image/draw_primitives.h"

namespace kovra::game::lib {

using TexturedVertex = Tulo::TriVertex;

}  // namespace kovra::game::lib
