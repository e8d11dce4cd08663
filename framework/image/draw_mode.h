#pragma once
// Names of the draw modes that the drawing context passes to every image operation. They stay
// plain ints, not an enum: the image operations, the 3D device and the font descriptors
// ("LayerSetDrawMode Top 1") take and store the mode as a number, and an unknown number is
// valid input that draws nothing.

namespace Tulo::DrawMode {

constexpr int normal = 0;     // alpha blend
constexpr int additive = 1;
constexpr int multiply = 2;   // only the Direct3D paths and the surface loops know it
constexpr int not_set = -1;   // a font layer's own mode when it has none: it draws in the context's

}  // namespace Tulo::DrawMode
