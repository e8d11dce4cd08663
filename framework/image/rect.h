#pragma once
// Integer and double rectangles: every clip, source and destination region of the display layer.
// Width and height count pixels; the right edge x + width and the bottom edge y + height are
// exclusive.

namespace Tulo {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

struct RectD {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const RectD&, const RectD&) = default;
};

// The common part of two rectangles; (0, 0, 0, 0) when they do not meet. A result of width or
// height 0 (touching edges) keeps its position.
[[nodiscard]] Rect Intersect(Rect a, Rect b);
[[nodiscard]] RectD Intersect(RectD a, RectD b);
// The smallest rectangle holding both; an empty one (no width or no height) adds nothing.
[[nodiscard]] Rect Bounding(Rect a, Rect b);

}  // namespace Tulo
