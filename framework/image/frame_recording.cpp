/*
 * Keeps the drawing calls made on an image as a list of operations instead of carrying them out,
 * so that they can be replayed or compared with another frame's list. Each drawing method adds an
 * operation, fills its fields, copies variable-length data into the shared block mData and
 * finishes it with bounds and hash, in that order. MarkChangesFrom turns the difference between
 * two lists into marked tiles, and DrawInto replays the operations that meet them. Between Start
 * and Stop the frame is also the image watcher, to notice a recorded source being changed.
 */
#include "framework/image/frame_recording.h"

#include "framework/image/changed_tiles.h"
#include "framework/image/draw_primitives.h"
#include "framework/image/kept_sources.h"
#include "framework/image/memory_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Tulo {

namespace {

// How far past its geometry an operation may write: filtering reads a texel beyond the edge and
// the roads round positions their own ways.
constexpr float kRecordingPad = 2.0f;

// The smallest box around the points added. It starts inside out, min above max, which tells
// PixelsOf that nothing was added; one NaN or infinite coordinate sets broken, and the box then
// counts as the whole frame.
struct FloatBox {
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();
    bool broken = false;

    void Add(float x, float y)
    {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            broken = true;
            return;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

Rect WholeFrame(const Image& frame)
{
    return {0, 0, frame.GetWidth(), frame.GetHeight()};
}

// The box grown by the pad, in whole pixels, within the frame.
Rect PixelsOf(const FloatBox& box, const Image& frame)
{
    if (box.broken)
        return WholeFrame(frame);
    if (box.minX > box.maxX)
        return {};
    // The limit keeps the casts to int in range, and the widest result, 2e7 + 1, still fits.
    const double limit = 1e7;
    const double x0 = std::clamp(std::floor(static_cast<double>(box.minX) - kRecordingPad), -limit, limit);
    const double y0 = std::clamp(std::floor(static_cast<double>(box.minY) - kRecordingPad), -limit, limit);
    const double x1 = std::clamp(std::ceil(static_cast<double>(box.maxX) + kRecordingPad), -limit, limit);
    const double y1 = std::clamp(std::ceil(static_cast<double>(box.maxY) + kRecordingPad), -limit, limit);
    // The + 1 counts the last pixel as inside: edges at 10 and 30 grow to 8 and 32 and give x 8
    // and width 25.
    return Intersect({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 1,
                      static_cast<int>(y1 - y0) + 1},
                     WholeFrame(frame));
}

// The edges are added in float, so x + width cannot overflow int. An empty rectangle is not
// dropped: it gives the padded surroundings of its corner.
Rect PixelsOf(const Rect& r, const Image& frame)
{
    FloatBox box;
    box.Add(static_cast<float>(r.x), static_cast<float>(r.y));
    box.Add(static_cast<float>(r.x) + static_cast<float>(r.width), static_cast<float>(r.y) + static_cast<float>(r.height));
    return PixelsOf(box, frame);
}

// A quick hash over whole words; equal operations are still compared field by field.
struct Hasher {
    std::uint64_t value = 0x9E3779B97F4A7C15ull;

    void Word(std::uint64_t word)
    {
        value = (value ^ word) * 0xFF51AFD7ED558CCDull;
        value ^= value >> 32;
    }
    // Reads through memcpy, so the data need not be aligned. A tail of 1 to 7 bytes is filled up
    // with zeros and has its length mixed in, so that a tail of 5 and a tail of 5, 0 give
    // different words.
    void Bytes(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Word(word);
        }
        if (n != 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, n);
            Word(word ^ (static_cast<std::uint64_t>(n) << 56));
        }
    }
    template <class T>
    void Value(const T& v)
    {
        Bytes(&v, sizeof v);
    }
    void Rectangle(const Rect& r)
    {
        // The cast to unsigned 32 bits comes first: x = -1 would otherwise widen to 64 set bits
        // and wipe out y.
        Word(static_cast<std::uint32_t>(r.x) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.y)) << 32);
        Word(static_cast<std::uint32_t>(r.width) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.height)) << 32);
    }
};

bool SameRect(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

RecordedFrame::RecordedFrame(const Image& target) : mDirect3D(target.IsDirect3DTarget())
{
    mWidth = target.GetWidth();
    mHeight = target.GetHeight();
}

// Gives up the watcher's place, or image changes would be reported to a destroyed frame.
RecordedFrame::~RecordedFrame()
{
    Stop();
}

// Stopping first matters when a recording is already under way: this frame would otherwise become
// its own forward watcher, and ImageChanging would call itself without end. The old operations are
// dropped here and not in Stop, so a stopped recording can still be compared and drawn.
void RecordedFrame::Start()
{
    Stop();
    mOps.clear();
    mData.clear();
    mSources.clear();
    mSourceChanged = false;
    mWatching = true;
    mForwardWatcher = SetImageWatcher(this);
}

// Puts back the watcher found at Start without looking at who holds the place now, so overlapping
// recordings must stop in the reverse order of their starts. A second call does nothing.
void RecordedFrame::Stop()
{
    if (!mWatching)
        return;
    mWatching = false;
    SetImageWatcher(mForwardWatcher);
    mForwardWatcher = nullptr;
}

void RecordedFrame::ImageChanging(const Image* image)
{
    // The watcher this one stands in for still hears of every change.
    if (mForwardWatcher)
        mForwardWatcher->ImageChanging(image);
    if (image == this)
        return;
    // Only images already recorded matter; one that changes before its first drawing is recorded
    // with its new version by Add.
    if (mSources.count(image) != 0)
        mSourceChanged = true;
}

// Add asks the test for each operation with a source and stores the answer, so a test set later
// does not affect what is already recorded. Without a test no source counts as drawn around the
// device.
void RecordedFrame::SetDrawnAroundDevice(std::function<bool(const Image*)> test)
{
    mDrawnAroundDevice = std::move(test);
}

// Appends an operation with the fields common to all kinds. The reference points into mOps and
// holds only until the next Add. The data offset starts at the end of mData, so an operation that
// keeps no data gets size 0; one that does must replace it with the offset from Keep, which may
// lie past some padding.
RecordedFrame::Op& RecordedFrame::Add(Kind kind, Image* source, const Color& color, DrawMode mode)
{
    Op& op = mOps.emplace_back();
    op.kind = kind;
    op.mode = mode;
    op.color[0] = color.GetRed();
    op.color[1] = color.GetGreen();
    op.color[2] = color.GetBlue();
    op.color[3] = color.GetAlpha();
    op.source = source;
    if (source) {
        op.sourceVersion = source->GetContentVersion();
        mSources.insert(source);
        op.unscissored = mDrawnAroundDevice && mDrawnAroundDevice(source);
        // The drawing marks its picture as drawn, as the frame's own blits do.
        source->mDrawn = true;
    }
    op.dataOffset = static_cast<std::uint32_t>(mData.size());
    return op;
}

// Returns an offset and not a pointer, because mData may move as it grows. With 20 bytes in the
// block the next data starts at 24.
std::uint32_t RecordedFrame::Keep(const void* data, std::size_t bytes)
{
    // Kept on 8-byte boundaries, so the vertices and spans can be read in place.
    const std::size_t at = (mData.size() + 7) & ~std::size_t{7};
    mData.resize(at + bytes);
    if (bytes != 0)
        std::memcpy(mData.data() + at, data, bytes);
    return static_cast<std::uint32_t>(at);
}

// Closes an operation. Its data is taken to be everything from dataOffset to the end of mData, so
// this must run before another operation keeps data, and after the last hashed field is set. The
// offset itself is not hashed, which lets KeepSince and Lay move the data without hashing again.
void RecordedFrame::Finish(Op& op, Rect bounds)
{
    op.bounds = bounds;
    op.dataSize = static_cast<std::uint32_t>(mData.size() - op.dataOffset);
    Hasher h;
    h.Word(static_cast<std::uint64_t>(op.kind) | static_cast<std::uint64_t>(op.mode) << 8 |
           static_cast<std::uint64_t>(op.flag) << 16 | static_cast<std::uint64_t>(op.count) << 32);
    h.Word(reinterpret_cast<std::uintptr_t>(op.source));
    h.Word(op.sourceVersion);
    h.Rectangle(op.a);
    h.Rectangle(op.b);
    h.Rectangle(op.clip);
    h.Value(op.color);
    h.Value(op.d);
    h.Value(op.f);
    h.Value(op.matrix);
    h.Value(op.i);
    h.Bytes(mData.data() + op.dataOffset, op.dataSize);
    op.hash = h.value;
}

bool RecordedFrame::Same(const Op& mine, const RecordedFrame& other, const Op& theirs) const
{
    return Same(mine, Data(mine), theirs, other.Data(theirs));
}

// The hash cheaply rejects unequal pairs; a match is then confirmed on every field that went into
// it. Floats are compared as bytes, so a NaN equals the same NaN, while 0.0 and -0.0 differ. The
// version makes the same picture with new content another operation.
bool RecordedFrame::Same(const Op& mine, const void* myData, const Op& theirs, const void* theirData)
{
    return mine.hash == theirs.hash && mine.kind == theirs.kind && mine.mode == theirs.mode &&
           mine.flag == theirs.flag && mine.source == theirs.source && mine.sourceVersion == theirs.sourceVersion &&
           SameRect(mine.a, theirs.a) && SameRect(mine.b, theirs.b) && SameRect(mine.clip, theirs.clip) &&
           std::memcmp(mine.color, theirs.color, sizeof mine.color) == 0 && std::memcmp(mine.d, theirs.d, sizeof mine.d) == 0 &&
           std::memcmp(mine.f, theirs.f, sizeof mine.f) == 0 &&
           std::memcmp(mine.matrix, theirs.matrix, sizeof mine.matrix) == 0 &&
           std::memcmp(mine.i, theirs.i, sizeof mine.i) == 0 && mine.count == theirs.count &&
           mine.dataSize == theirs.dataSize &&
           // memcmp must not be handed the null pointer of an empty data block, even for no bytes
           (mine.dataSize == 0 || std::memcmp(myData, theirData, mine.dataSize) == 0);
}

// Replaces the contents of piece with the operations from index from to the end, their data packed
// into the piece's own block. Sources are handed to mKeptSources if there is one; without it
// CanLay refuses the piece.
void RecordedFrame::KeepSince(std::size_t from, Piece& piece)
{
    piece.mOps.clear();
    piece.mData.clear();
    piece.mSources = mKeptSources;
    for (std::size_t k = from; k < mOps.size(); ++k) {
        Op op = mOps[k];
        const std::size_t at = (piece.mData.size() + 7) & ~std::size_t{7};
        piece.mData.resize(at + op.dataSize);
        if (op.dataSize != 0)
            std::memcpy(piece.mData.data() + at, Data(op), op.dataSize);
        op.dataOffset = static_cast<std::uint32_t>(at);
        if (op.source && mKeptSources)
            mKeptSources->Keep(op.source);
        piece.mOps.push_back(op);
    }
}

// Every source must be held at the recorded version and still have that version now. The order of
// the test matters: Holds is asked about the pointer first, so a source that is not held is never
// dereferenced.
bool RecordedFrame::CanLay(const Piece& piece) const
{
    if (mKeptSources == nullptr || piece.mSources != mKeptSources)
        return false;
    for (const Op& op : piece.mOps)
        if (op.source && (!mKeptSources->Holds(op.source, op.sourceVersion) ||
                          op.source->GetContentVersion() != op.sourceVersion))
            return false;
    return true;
}

// Appends the kept operations with their hashes and bounds unchanged. It checks nothing itself, so
// CanLay must have agreed first. The bounds were cut to the frame that recorded them, so this
// frame needs the same size.
void RecordedFrame::Lay(const Piece& piece)
{
    for (const Op& kept : piece.mOps) {
        Op& op = mOps.emplace_back(kept);
        op.dataOffset = op.dataSize != 0 ? Keep(piece.mData.data() + kept.dataOffset, kept.dataSize)
                                         : static_cast<std::uint32_t>(mData.size());
        if (op.source) {
            mSources.insert(op.source);
            op.source->mDrawn = true;  // as its drawing would
        }
    }
}

bool RecordedFrame::SameSince(std::size_t from, const Piece& piece) const
{
    // The first test guards the second: the sizes are unsigned, and a from beyond the end would
    // wrap round.
    if (mOps.size() < from || mOps.size() - from != piece.mOps.size())
        return false;
    for (std::size_t k = 0; k < piece.mOps.size(); ++k) {
        const Op& mine = mOps[from + k];
        const Op& kept = piece.mOps[k];
        if (!Same(mine, Data(mine), kept, piece.mData.data() + kept.dataOffset))
            return false;
    }
    return true;
}

// True only when it is certain that nothing beneath shows through; other kinds answer false even
// if they happen to cover the frame. On an 800 x 600 frame a blit of {0, 0, 800, 600} at (0, 0)
// from a known opaque picture qualifies, but at (1, 0) it leaves column 0 open.
bool RecordedFrame::PaintsFrameOpaquely(const Op& op) const
{
    const Rect frame = WholeFrame(*this);
    const auto holdsFrame = [&frame](const Rect& r) {
        return r.x <= frame.x && r.y <= frame.y && r.x + r.width >= frame.x + frame.width &&
               r.y + r.height >= frame.y + frame.height;
    };
    const auto opaqueSource = [&op] {
        auto* picture = dynamic_cast<MemoryImage*>(op.source);
        return picture != nullptr && op.a.x >= 0 && op.a.y >= 0 && op.a.width > 0 && op.a.height > 0 &&
               op.a.x + op.a.width <= picture->GetWidth() && op.a.y + op.a.height <= picture->GetHeight() &&
               picture->IsKnownOpaque();
    };
    if (op.mode != DrawMode::normal || op.color[3] < 255)
        return false;
    switch (op.kind) {
    case Kind::fillRect: return holdsFrame(op.a);
    case Kind::blit: return holdsFrame({op.i[0], op.i[1], op.a.width, op.a.height}) && opaqueSource();
    case Kind::blitStretched: return holdsFrame(op.b) && holdsFrame(op.clip) && opaqueSource();
    default: return false;
    }
}

// Gives the pixels that op is certain to replace, perhaps fewer than it does, and an empty
// rectangle when nothing is certain.
Rect RecordedFrame::OpaquePixels(const Op& op) const
{
    if (op.mode != DrawMode::normal || op.color[3] < 255)
        return {};
    if (op.kind == Kind::fillRect)
        return Intersect(op.a, WholeFrame(*this));
    if (op.kind != Kind::blit)
        return {};
    auto* picture = dynamic_cast<MemoryImage*>(op.source);
    if (picture == nullptr || op.a.x < 0 || op.a.y < 0 || op.a.width <= 0 || op.a.height <= 0 ||
        op.a.x + op.a.width > picture->GetWidth() || op.a.y + op.a.height > picture->GetHeight())
        return {};
    // Every column of the band's rows is opaque, so any part of them the blit takes is.
    const MemoryImage::RowBand rows = picture->OpaqueRows();
    const int top = std::max(rows.top, op.a.y), bottom = std::min(rows.bottom, op.a.y + op.a.height);
    if (top >= bottom)
        return {};
    // Moves the opaque rows from the picture to the frame. Source rows 10 to 50 drawn at y 100
    // from a picture opaque in rows 20 to 60 give top 20 and bottom 50, so y 110 and height 30.
    return Intersect({op.i[0], op.i[1] + top - op.a.y, op.a.width, bottom - top}, WholeFrame(*this));
}

// Takes out of tiles what the operations from index from onwards paint over, since changes beneath
// them cannot be seen there. The marks must come from operations before from: a change in the
// later ones would be lost.
void RecordedFrame::UnmarkHidden(ChangedTiles& tiles, std::size_t from) const
{
    for (std::size_t k = from; k < mOps.size() && !tiles.Empty(); ++k)
        if (const Rect hidden = OpaquePixels(mOps[k]); hidden.width > 0 && hidden.height > 0)
            tiles.Unmark(hidden);
}

// One such operation anywhere in the list is enough: it wipes out what the target held before, and
// later operations build on known pixels.
bool RecordedFrame::CoversFrameOpaquely() const
{
    return std::any_of(mOps.begin(), mOps.end(), [this](const Op& op) { return PaintsFrameOpaquely(op); });
}

// Finds where the list can be cut in two: at the first multiply operation over the whole frame
// that follows an opaque painting of it. For fill, sprite, multiply the answer is 2. 0 means no
// cut and cannot be a real one, since an earlier operation must have painted. An unscissored
// operation met on the way rules the cut out.
std::size_t RecordedFrame::LayerSplit() const
{
    const Rect frame = WholeFrame(*this);
    bool painted = false;
    for (std::size_t k = 0; k < mOps.size(); ++k) {
        const Op& op = mOps[k];
        if (op.unscissored)
            return 0;
        // The bounds include the pad, so a blit that stops a pixel short of the edges passes too;
        // PlainMultiplyLayer tests the exact geometry.
        if (painted && op.mode == DrawMode::multiply && SameRect(op.bounds, frame))
            return k;
        painted = painted || PaintsFrameOpaquely(op);
    }
    return 0;
}

// Returns the source when the operation just multiplies the frame by that picture, pixel for
// pixel: untinted, at (0, 0), with picture, source rectangle and frame of one size. Anything else,
// even an index past the end, gives null.
Image* RecordedFrame::PlainMultiplyLayer(std::size_t index) const
{
    if (index >= mOps.size())
        return nullptr;
    const Op& op = mOps[index];
    const Rect frame = WholeFrame(*this);
    const bool white = op.color[0] == 255 && op.color[1] == 255 && op.color[2] == 255 && op.color[3] == 255;
    if (op.kind != Kind::blit || op.mode != DrawMode::multiply || !white || op.source == nullptr || op.i[0] != 0 ||
        op.i[1] != 0 || !SameRect(op.a, frame) || op.source->GetWidth() != frame.width ||
        op.source->GetHeight() != frame.height)
        return nullptr;
    return op.source;
}

void RecordedFrame::MarkChangesFrom(const RecordedFrame& previous, ChangedTiles& tiles) const
{
    MarkChangesFrom(previous, tiles, 0, mOps.size(), 0, previous.mOps.size());
}

// Marks the bounds of the operations left without a partner in the other range. Order counts: with
// old A, B and new B, A, the new B is marked as added, A matches, and the old B is marked as gone.
void RecordedFrame::MarkChangesFrom(const RecordedFrame& previous, ChangedTiles& tiles, std::size_t from,
                                    std::size_t to, std::size_t previousFrom, std::size_t previousTo) const
{
    // The operations both lists share, in the same order, are matched greedily: an operation
    // left or added is found by looking a short way ahead in the other list. Only a common
    // subsequence is needed for the result to hold; a longer one only marks less.
    constexpr std::size_t kLookAhead = 64;
    const std::vector<Op>& old = previous.mOps;
    const std::size_t oldEnd = std::min(previousTo, old.size()), end = std::min(to, mOps.size());
    std::size_t i = previousFrom, j = from;
    while (i < oldEnd && j < end) {
        if (Same(mOps[j], previous, old[i])) {
            ++i;
            ++j;
            continue;
        }
        std::size_t added = 0, gone = 0;
        for (std::size_t k = 1; k <= kLookAhead && (added == 0 || gone == 0); ++k) {
            if (added == 0 && j + k < end && Same(mOps[j + k], previous, old[i]))
                added = k;
            if (gone == 0 && i + k < oldEnd && Same(mOps[j], previous, old[i + k]))
                gone = k;
        }
        // The nearer match wins, and a tie goes to the added side. Old A, B, C against new A, X,
        // B, C finds B one step ahead, marks X and then matches B and C.
        if (added != 0 && (gone == 0 || added <= gone)) {
            for (; added > 0; --added)
                tiles.Mark(mOps[j++].bounds);
        } else if (gone != 0) {
            for (; gone > 0; --gone)
                tiles.Mark(old[i++].bounds);
        } else {
            // Neither was found again, so one replaced the other: the old bounds are marked to
            // remove the former pixels, the new ones to show the present.
            tiles.Mark(old[i++].bounds);
            tiles.Mark(mOps[j++].bounds);
        }
    }
    for (; i < oldEnd; ++i)
        tiles.Mark(old[i].bounds);
    for (; j < end; ++j)
        tiles.Mark(mOps[j].bounds);
}

// An unscissored operation writes all its pixels even if only part of its bounds is marked, so the
// rest must be redrawn as well. Marking it can touch another such operation already passed, hence
// the rounds until none grows. DrawInto does not call this itself.
void RecordedFrame::GrowOverUnscissored(ChangedTiles& tiles) const
{
    for (bool grew = true; grew;) {
        grew = false;
        for (const Op& op : mOps)
            if (op.unscissored && tiles.Meets(op.bounds) && !tiles.Covers(op.bounds)) {
                tiles.Mark(op.bounds);
                grew = true;
            }
    }
}

void RecordedFrame::DrawInto(Image& target, const ChangedTiles* tiles) const
{
    DrawInto(target, tiles, 0, mOps.size());
}

// Replays in recorded order, and without tiles replays the whole range. Tiles only choose the
// operations here; they do not confine the pixels written. Sources are read as they are now, so
// the recorded picture comes back only while they live on unchanged.
void RecordedFrame::DrawInto(Image& target, const ChangedTiles* tiles, std::size_t from, std::size_t to) const
{
    for (std::size_t k = from; k < std::min(to, mOps.size()); ++k)
        if (!tiles || tiles->Meets(mOps[k].bounds))
            DrawOne(mOps[k], target);
}

// Each case reads the slots that the recording method of its kind filled: a for the source or
// filled rectangle, b for a stretched destination, i for whole positions, f for fractional ones, d
// for line ends or the angle. A change on one side needs the same on the other.
void RecordedFrame::DrawOne(const Op& op, Image& target) const
{
    const Color color(op.color[0], op.color[1], op.color[2], op.color[3]);
    const void* data = Data(op);
    switch (op.kind) {
    case Kind::fillPolygon:
        (void)target.FillPolygon(static_cast<const Point*>(data), static_cast<int>(op.count), op.flag ? &op.clip : nullptr,
                                 color, op.mode, op.i[0], op.i[1], op.i[2]);
        break;
    case Kind::fillRect: target.FillRect(op.a, color, op.mode); break;
    case Kind::drawRect: target.DrawRect(op.a, color, op.mode); break;
    case Kind::clearRect: target.ClearRect(op.a); break;
    case Kind::drawLine: target.DrawLine(op.d[0], op.d[1], op.d[2], op.d[3], color, op.mode); break;
    case Kind::drawSmoothLine: target.DrawSmoothLine(op.d[0], op.d[1], op.d[2], op.d[3], color, op.mode); break;
    case Kind::fillSpans:
        target.FillSpans(static_cast<const Span*>(data), static_cast<int>(op.count), color, op.mode);
        break;
    case Kind::fillSpansWeighted: {
        // The spans, then the coverage of their box, row after row.
        const auto* spans = static_cast<const Span*>(data);
        // Repeats the rounding Keep applied between the two blocks: three spans of 12 bytes take
        // 36, and the coverage starts at 40.
        const std::size_t spanBytes = (op.count * sizeof(Span) + 7) & ~std::size_t{7};
        target.FillSpansWeighted(spans, static_cast<int>(op.count), color, op.mode,
                                 static_cast<const std::uint8_t*>(data) + spanBytes, op.i[0], op.i[1], op.i[2], op.i[3]);
        break;
    }
    case Kind::blit: target.Blit(op.source, op.i[0], op.i[1], op.a, color, op.mode); break;
    case Kind::blitFloat: target.BlitFloat(op.source, op.f[0], op.f[1], op.a, op.clip, color, op.mode); break;
    case Kind::blitRotated:
        target.BlitRotated(op.source, op.f[0], op.f[1], op.a, op.clip, color, op.mode, op.d[0], op.f[2], op.f[3]);
        break;
    case Kind::blitStretched: target.BlitStretched(op.source, op.b, op.a, op.clip, color, op.mode, op.flag); break;
    case Kind::blitMatrix: {
        Matrix3 matrix;
        std::memcpy(matrix.m, op.matrix, sizeof op.matrix);
        target.BlitMatrix(op.source, op.f[0], op.f[1], matrix, op.clip, color, op.mode, op.a, op.flag);
        break;
    }
    case Kind::trianglesTex:
        target.DrawTrianglesTex(op.source, static_cast<const TriVertex*>(data), static_cast<int>(op.count), op.clip,
                                color, op.mode, op.f[0], op.f[1], op.flag);
        break;
    case Kind::blitMirrored: target.BlitMirrored(op.source, op.i[0], op.i[1], op.a, color, op.mode); break;
    case Kind::blitStretchedMirrored:
        target.BlitStretchedMirrored(op.source, op.b, op.a, op.clip, color, op.mode, op.flag);
        break;
    }
}

// The operations: each keeps its parameters and the pixels it may write.

bool RecordedFrame::FillPolygon(const Point* vertices, int count, const Rect* clip, const Color& color,
                                 DrawMode drawMode, int offsetX, int offsetY, int unused)
{
    // Only a frame its device draws fills polygons; the caller fills them itself otherwise.
    if (!mDirect3D)
        return false;
    Op& op = Add(Kind::fillPolygon, nullptr, color, drawMode);
    op.flag = clip != nullptr;
    if (clip)
        op.clip = *clip;
    op.i[0] = offsetX;
    op.i[1] = offsetY;
    op.i[2] = unused;
    op.count = static_cast<std::uint32_t>(std::max(count, 0));
    // The clip is kept for the replay but does not narrow the bounds, here or in the other clipped
    // operations; for the tiles, bounds that are too large only mean more redrawing.
    FloatBox box;
    if (vertices && count > 0) {
        op.dataOffset = Keep(vertices, sizeof(Point) * static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k)
            box.Add(static_cast<float>(vertices[k].x + offsetX), static_cast<float>(vertices[k].y + offsetY));
    }
    Finish(op, PixelsOf(box, *this));
    return true;
}

void RecordedFrame::FillRect(const Rect& rect, const Color& color, DrawMode drawMode)
{
    Op& op = Add(Kind::fillRect, nullptr, color, drawMode);
    op.a = rect;
    Finish(op, Intersect(rect, WholeFrame(*this)));
}

void RecordedFrame::DrawRect(const Rect& rect, const Color& color, DrawMode drawMode)
{
    Op& op = Add(Kind::drawRect, nullptr, color, drawMode);
    op.a = rect;
    // One more column and row, for an outline whose far edges lie at x + width and y + height: a
    // 10 x 5 rectangle gets bounds of 11 x 6.
    Finish(op, Intersect({rect.x, rect.y, rect.width + 1, rect.height + 1}, WholeFrame(*this)));
}

void RecordedFrame::ClearRect(const Rect& rect)
{
    Op& op = Add(Kind::clearRect, nullptr, Color(0, 0, 0, 0), DrawMode::normal);
    op.a = rect;
    op.unscissored = true;  // written straight into the frame's pixels
    Finish(op, Intersect(rect, WholeFrame(*this)));
}

void RecordedFrame::AddLine(Kind kind, double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode)
{
    Op& op = Add(kind, nullptr, color, drawMode);
    op.d[0] = x1, op.d[1] = y1, op.d[2] = x2, op.d[3] = y2;
    FloatBox box;
    box.Add(static_cast<float>(x1), static_cast<float>(y1));
    box.Add(static_cast<float>(x2), static_cast<float>(y2));
    Finish(op, PixelsOf(box, *this));
}

void RecordedFrame::DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode)
{
    AddLine(Kind::drawLine, x1, y1, x2, y2, color, drawMode);
}

void RecordedFrame::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode)
{
    AddLine(Kind::drawSmoothLine, x1, y1, x2, y2, color, drawMode);
}

void RecordedFrame::FillSpans(const Span* spans, int count, const Color& color, DrawMode drawMode)
{
    Op& op = Add(Kind::fillSpans, nullptr, color, drawMode);
    op.count = static_cast<std::uint32_t>(std::max(count, 0));
    FloatBox box;
    if (spans && count > 0) {
        op.dataOffset = Keep(spans, sizeof(Span) * static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            box.Add(static_cast<float>(spans[k].x), static_cast<float>(spans[k].y));
            box.Add(static_cast<float>(spans[k].x + spans[k].width), static_cast<float>(spans[k].y + 1));
        }
    }
    Finish(op, PixelsOf(box, *this));
}

void RecordedFrame::FillSpansWeighted(const Span* spans, int count, const Color& color, DrawMode drawMode,
                                       const std::uint8_t* coverage, int originX, int originY, int pitch, int unused)
{
    Op& op = Add(Kind::fillSpansWeighted, nullptr, color, drawMode);
    if (!spans || count <= 0 || !coverage) {
        Finish(op, {});
        return;
    }
    op.count = static_cast<std::uint32_t>(count);
    // The coverage the spans read is copied: the caller's may be gone when the frame is drawn.
    int minX = std::numeric_limits<int>::max(), minY = minX, maxX = std::numeric_limits<int>::min(), maxY = maxX;
    for (int k = 0; k < count; ++k) {
        // A span without width reads no coverage, and counting it would only widen the box to
        // copy.
        if (spans[k].width <= 0)
            continue;
        minX = std::min(minX, spans[k].x);
        maxX = std::max(maxX, spans[k].x + spans[k].width - 1);
        minY = std::min(minY, spans[k].y);
        maxY = std::max(maxY, spans[k].y);
    }
    if (minX > maxX) {
        op.count = 0;
        Finish(op, {});
        return;
    }
    const int columns = maxX - minX + 1, rows = maxY - minY + 1;
    // Bytes of the box outside the spans stay 0, so equal drawings compare equal whatever the
    // caller's buffer holds there.
    mCoverageScratch.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    // Spans at y 5, x 10, width 3 and y 6, x 12, width 4 give a box from (10, 5) with 6 columns
    // and 2 rows. With the caller's origin at (8, 4) and pitch 32, pixel (10, 5) is read at 1 * 32
    // + 2 = 34 and written at 0.
    for (int k = 0; k < count; ++k)
        for (int x = spans[k].x; x < spans[k].x + spans[k].width; ++x)
            mCoverageScratch[static_cast<std::size_t>(spans[k].y - minY) * static_cast<std::size_t>(columns) +
                             static_cast<std::size_t>(x - minX)] =
                coverage[static_cast<std::ptrdiff_t>(spans[k].y - originY) * pitch + (x - originX)];
    // The spans go first, as DrawOne finds the coverage by its distance from them, and dataOffset
    // names the first block so that Finish counts both.
    op.dataOffset = Keep(spans, sizeof(Span) * static_cast<std::size_t>(count));
    (void)Keep(mCoverageScratch.data(), mCoverageScratch.size());
    // Origin and pitch now describe the copy and no longer the caller's buffer.
    op.i[0] = minX;
    op.i[1] = minY;
    op.i[2] = columns;
    op.i[3] = unused;
    FloatBox box;
    box.Add(static_cast<float>(minX), static_cast<float>(minY));
    box.Add(static_cast<float>(maxX + 1), static_cast<float>(maxY + 1));
    Finish(op, PixelsOf(box, *this));
}

void RecordedFrame::AddBlit(Kind kind, Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode)
{
    if (!src)
        return;
    Op& op = Add(kind, src, color, drawMode);
    op.i[0] = x;
    op.i[1] = y;
    op.a = srcRect;
    Finish(op, PixelsOf(Rect{x, y, srcRect.width, srcRect.height}, *this));
}

void RecordedFrame::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode)
{
    AddBlit(Kind::blit, src, x, y, srcRect, color, drawMode);
}

void RecordedFrame::BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode)
{
    AddBlit(Kind::blitMirrored, src, x, y, srcRect, color, drawMode);
}

void RecordedFrame::BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                               DrawMode drawMode)
{
    if (!src)
        return;
    Op& op = Add(Kind::blitFloat, src, color, drawMode);
    op.f[0] = x;
    op.f[1] = y;
    op.a = srcRect;
    op.clip = clip;
    FloatBox box;
    box.Add(x, y);
    box.Add(x + static_cast<float>(srcRect.width), y + static_cast<float>(srcRect.height));
    Finish(op, PixelsOf(box, *this));
}

void RecordedFrame::BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                                 DrawMode drawMode, double angle, float centerX, float centerY)
{
    if (!src)
        return;
    Op& op = Add(Kind::blitRotated, src, color, drawMode);
    op.f[0] = x;
    op.f[1] = y;
    op.f[2] = centerX;
    op.f[3] = centerY;
    op.d[0] = angle;
    op.a = srcRect;
    op.clip = clip;
    // Whatever the roads' conventions, the picture stays within the circle around the centre
    // of rotation that holds its corners.
    const float w = static_cast<float>(srcRect.width), h = static_cast<float>(srcRect.height);
    // The angle plays no part in the bounds. A 30 x 40 picture has radius 25 about its centre (15,
    // 20) and 50 about its corner (0, 0).
    const float cx = x + centerX, cy = y + centerY;
    float radius = 0.0f;
    for (const float px : {0.0f, w})
        for (const float py : {0.0f, h})
            radius = std::max(radius, std::hypot(px - centerX, py - centerY));
    FloatBox box;
    box.Add(cx - radius, cy - radius);
    box.Add(cx + radius, cy + radius);
    Finish(op, PixelsOf(box, *this));
}

void RecordedFrame::AddStretch(Kind kind, Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, DrawMode drawMode, bool quick)
{
    if (!src)
        return;
    Op& op = Add(kind, src, color, drawMode);
    op.b = destRect;
    op.a = srcRect;
    op.clip = clip;
    op.flag = quick;
    Finish(op, PixelsOf(destRect, *this));
}

void RecordedFrame::BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                  const Color& color, DrawMode drawMode, bool quick)
{
    AddStretch(Kind::blitStretched, src, destRect, srcRect, clip, color, drawMode, quick);
}

void RecordedFrame::BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                          const Color& color, DrawMode drawMode, bool quick)
{
    AddStretch(Kind::blitStretchedMirrored, src, destRect, srcRect, clip, color, drawMode, quick);
}

void RecordedFrame::BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                                DrawMode drawMode, const Rect& srcRect, bool bilinear)
{
    if (!src)
        return;
    Op& op = Add(Kind::blitMatrix, src, color, drawMode);
    op.f[0] = x;
    op.f[1] = y;
    std::memcpy(op.matrix, matrix.m, sizeof op.matrix);
    op.clip = clip;
    op.a = srcRect;
    op.flag = bilinear;
    // The rectangle about its centre or from its corner, whichever the road takes.
    const float w = static_cast<float>(srcRect.width), h = static_cast<float>(srcRect.height);
    // With w = 10 the offsets -5, 0, 5 and 10 span both readings, -5 to 5 about the centre and 0
    // to 10 from the corner. All combinations are mapped, since a rotation can make any corner the
    // outermost.
    FloatBox box;
    for (const float px : {-w / 2, 0.0f, w / 2, w})
        for (const float py : {-h / 2, 0.0f, h / 2, h}) {
            const Vector2 p = matrix * Vector2{px, py};
            box.Add(p.x + x, p.y + y);
        }
    Finish(op, PixelsOf(box, *this));
}

void RecordedFrame::DrawTrianglesTex(Image* src, const TriVertex* triangles, int count, const Rect& clip,
                                      const Color& color, DrawMode drawMode, float offsetX, float offsetY, bool bilinear)
{
    // Unlike the blits, a call without a source is recorded too; Add then takes no version and
    // watches nothing for it.
    Op& op = Add(Kind::trianglesTex, src, color, drawMode);
    op.clip = clip;
    op.f[0] = offsetX;
    op.f[1] = offsetY;
    op.flag = bilinear;
    op.count = static_cast<std::uint32_t>(std::max(count, 0));
    FloatBox box;
    if (triangles && count > 0) {
        // The count is in triangles, while data and bounds go by vertices: 2 triangles keep 6
        // vertices, and op.count stays 2 for the replay.
        const std::size_t vertices = 3 * static_cast<std::size_t>(count);
        op.dataOffset = Keep(triangles, sizeof(TriVertex) * vertices);
        for (std::size_t k = 0; k < vertices; ++k)
            box.Add(triangles[k].x + offsetX, triangles[k].y + offsetY);
    }
    Finish(op, PixelsOf(box, *this));
}

}  // namespace Tulo
