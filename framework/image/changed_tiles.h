#pragma once
// The changed part of a frame as a grid of square tiles, and that part as few rectangles that do
// not overlap (a frame's device draws each pixel of a scissor once, so they must not).

#include "framework/image/rect.h"

#include <vector>

namespace Tulo {

class ChangedTiles {
public:
    static constexpr int kTile = 32;

    void Reset(int width, int height);
    void MarkAll();
    // Marks every tile the other grid (of the same size) marks.
    void Mark(const ChangedTiles& other);
    // Marks every tile that meets the rectangle (clipped to the frame).
    void Mark(const Rect& rect);
    // Unmarks every tile that lies wholly inside the rectangle (a tile the frame's edge cuts short
    // as far as it reaches).
    void Unmark(const Rect& rect);
    [[nodiscard]] bool Meets(const Rect& rect) const;
    // Whether every tile the rectangle meets is marked.
    [[nodiscard]] bool Covers(const Rect& rect) const;
    [[nodiscard]] bool Empty() const { return mMarked == 0; }
    [[nodiscard]] bool All() const { return mMarked == static_cast<int>(mTiles.size()); }
    // The marked tiles as rectangles within the frame: runs of a tile row, joined with the rows
    // below that have the same run.
    [[nodiscard]] std::vector<Rect> Rectangles() const;

private:
    // The tile columns and rows a rectangle meets; false when it meets none.
    bool TileRange(const Rect& rect, int& c0, int& r0, int& c1, int& r1) const;

    int mWidth = 0, mHeight = 0, mCols = 0, mRows = 0, mMarked = 0;
    std::vector<unsigned char> mTiles;
};

}  // namespace Tulo
