#pragma once
// A picture that uses every drawing road of a surface image: blits in the normal, additive and
// multiply modes (tinted, palettised, mirrored, copied from a surface), rotations at several
// angles and a fractional position, quick and filtered stretches, fills, lines, smooth lines and
// coverage-weighted spans. The surface_demo program writes it as a PNG per pixel layout, and the
// tests compare it with reference pictures.

namespace Tulo {

class DDImage;

inline constexpr int kSurfaceDemoWidth = 480;
inline constexpr int kSurfaceDemoHeight = 320;

// Draws the picture on a canvas of kSurfaceDemoWidth x kSurfaceDemoHeight made on a running
// display; the sprites are made on the canvas's display.
void DrawSurfaceDemo(DDImage& canvas);

}  // namespace Tulo
