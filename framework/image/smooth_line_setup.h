#pragma once
// Where a smooth line's walk starts, shared by the memory images' and the surface images' smooth
// lines (each walks it with its own rounding): the end points ordered so that the line runs
// down, their whole-pixel corners, and the direction of the columns.

#include <utility>

namespace Tulo {

struct SmoothLineSetup {
    double x1, y1, x2, y2;  // y1 <= y2 after ordering (compared by whole pixels)
    int X1, Y1, X2, Y2;     // the end points truncated
    int DX, DY;             // the whole-pixel extent: DX >= 0, DY >= 0
    double dx, dy;          // the exact extent: dx >= 0
    int columnStep;         // +1 when the line runs right, -1 when it runs left
};

[[nodiscard]] inline SmoothLineSetup SetUpSmoothLine(double x1, double y1, double x2, double y2)
{
    SmoothLineSetup s{x1, y1, x2, y2, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2), 0, 0, 0.0, 0.0, 1};
    if (s.Y2 < s.Y1) {
        std::swap(s.x1, s.x2);
        std::swap(s.y1, s.y2);
        std::swap(s.X1, s.X2);
        std::swap(s.Y1, s.Y2);
    }
    s.DX = s.X2 - s.X1;
    s.DY = s.Y2 - s.Y1;
    s.dx = s.x2 - s.x1;
    s.dy = s.y2 - s.y1;
    if (s.DX < 0) {
        s.DX = -s.DX;
        s.dx = -s.dx;
        s.columnStep = -1;
    }
    return s;
}

}  // namespace Tulo
