#pragma once
// The draw modes that the drawing context passes to every image operation. The base stays int:
// numbers read from outside (font descriptors "LayerSetDrawMode Top 1", a3d materials) are cast
// in at that edge, and an unknown number stays valid input that draws nothing.

namespace Tulo {

enum class DrawMode : int {
    normal = 0,    // alpha blend
    additive = 1,
    multiply = 2,  // only the Direct3D paths and the surface loops know it
    not_set = -1,  // a font layer's own mode when it has none: it draws in the context's
};

}  // namespace Tulo
