/*
 * Keeps one byte per tile of a frame, row by row, with 1 for a changed tile. Reset sizes the grid
 * and clears it; before that there are no tiles to mark. Marking a rectangle rounds outwards to
 * the tiles it touches, while unmarking rounds inwards, so a partly unmarked tile stays marked.
 * mMarked follows the flips of the bytes so that queries can stop early, and Rectangles turns the
 * grid back into pixel areas.
 */
#include "framework/image/changed_tiles.h"

#include <algorithm>

namespace Tulo {

void ChangedTiles::Reset(int width, int height)
{
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    // Rounds up so that a cut-off edge still gets a tile: width 100 gives 131 / 32 = 4 columns,
    // the last 4 pixels wide.
    mCols = (mWidth + kTile - 1) / kTile;
    mRows = (mHeight + kTile - 1) / kTile;
    mTiles.assign(static_cast<std::size_t>(mCols) * static_cast<std::size_t>(mRows), 0);
    mMarked = 0;
}

void ChangedTiles::MarkAll()
{
    std::fill(mTiles.begin(), mTiles.end(), 1);
    mMarked = static_cast<int>(mTiles.size());
}

void ChangedTiles::Mark(const ChangedTiles& other)
{
    // Tiles are paired by index, so a differing count marks everything instead of reading past the
    // other grid's end.
    if (other.mTiles.size() != mTiles.size()) {
        MarkAll();
        return;
    }
    for (std::size_t i = 0; i < mTiles.size(); ++i)
        if (other.mTiles[i] != 0 && mTiles[i] == 0) {
            mTiles[i] = 1;
            ++mMarked;
        }
}

bool ChangedTiles::TileRange(const Rect& rect, int& c0, int& r0, int& c1, int& r1) const
{
    const Rect inside = Intersect(rect, {0, 0, mWidth, mHeight});
    if (inside.width <= 0 || inside.height <= 0)
        return false;
    c0 = inside.x / kTile;
    r0 = inside.y / kTile;
    // The last pixel inside, not the one after it: x 0 with width 32 gives 31 / 32 = 0, leaving
    // column 1 out.
    c1 = (inside.x + inside.width - 1) / kTile;
    r1 = (inside.y + inside.height - 1) / kTile;
    return true;
}

void ChangedTiles::Mark(const Rect& rect)
{
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!TileRange(rect, c0, r0, c1, r1))
        return;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            unsigned char& tile = mTiles[static_cast<std::size_t>(r * mCols + c)];
            // Counts only tiles that were clear, so overlapping marks keep mMarked exact.
            mMarked += tile == 0;
            tile = 1;
        }
}

void ChangedTiles::Unmark(const Rect& rect)
{
    const Rect inside = Intersect(rect, {0, 0, mWidth, mHeight});
    if (mMarked == 0 || inside.width <= 0 || inside.height <= 0)
        return;
    const int x1 = inside.x + inside.width, y1 = inside.y + inside.height;
    // The first tile starting inside, to the last ending inside (or at the frame's edge).
    const int c0 = (inside.x + kTile - 1) / kTile, r0 = (inside.y + kTile - 1) / kTile;
    // Exclusive ends. In a frame 100 wide, x 10 to 90 gives columns 1 to below 2; reaching 100
    // gives 1 to below 4, taking in the short last tile. A span inside one tile leaves the loop
    // empty.
    const int c1 = x1 == mWidth ? mCols : x1 / kTile, r1 = y1 == mHeight ? mRows : y1 / kTile;
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            unsigned char& tile = mTiles[static_cast<std::size_t>(r * mCols + c)];
            mMarked -= tile != 0;
            tile = 0;
        }
}

bool ChangedTiles::Meets(const Rect& rect) const
{
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (mMarked == 0 || !TileRange(rect, c0, r0, c1, r1))
        return false;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (mTiles[static_cast<std::size_t>(r * mCols + c)])
                return true;
    return false;
}

bool ChangedTiles::Covers(const Rect& rect) const
{
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    // A rectangle wholly outside the frame counts as covered, though Meets answers false for it.
    if (!TileRange(rect, c0, r0, c1, r1))
        return true;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!mTiles[static_cast<std::size_t>(r * mCols + c)])
                return false;
    return true;
}

std::vector<Rect> ChangedTiles::Rectangles() const
{
    std::vector<Rect> out;
    // The rectangles still open at the row above, to grow down when a run repeats.
    std::vector<std::size_t> open, next;
    for (int r = 0; r < mRows; ++r) {
        next.clear();
        for (int c = 0; c < mCols;) {
            if (!mTiles[static_cast<std::size_t>(r * mCols + c)]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < mCols && mTiles[static_cast<std::size_t>(r * mCols + c)])
                ++c;
            const int x = start * kTile;
            const int width = std::min(c * kTile, mWidth) - x;
            const int y = r * kTile;
            const int height = std::min(y + kTile, mHeight) - y;
            // Only an equal x and width may grow, which keeps the results rectangular and
            // disjoint. Indices are held because push_back can move out's elements.
            const auto same = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return out[i].x == x && out[i].width == width;
            });
            if (same != open.end()) {
                out[*same].height += height;
                next.push_back(*same);
            } else {
                out.push_back({x, y, width, height});
                next.push_back(out.size() - 1);
            }
        }
        // Only runs seen in this row stay open, so a gap of one row starts a new rectangle.
        open.swap(next);
    }
    return out;
}

}  // namespace Tulo
