// Unrotated copies of one image into a memory image: normal and additive blits and the quick and
// filtered stretches.

#include "framework/image/draw_mode.h"
#include "framework/image/memory_image.h"

#include "framework/image/blit_rows.h"
#include "framework/image/pixel_blend.h"
#include "framework/image/source_pixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tulo {

namespace {

// Copies, blends, adds or scales pixels of one image into the pixel array of another. Blit picks a
// routine by draw mode, which cuts the rectangle with ClipBlit, takes the source through
// SourcePixels and hands rows to the pixel helpers. Stretches go through StretchSetup, which turns
// the clipped target into a fractional source area for the quick or the smooth sampler. A sum of
// two images can also be put off: AddOverWhenRead stores it, PatchWaitingSum lays a picture on it,
// WaitingSumRow reads it and LayWaitingSum writes it out. The alpha flags are shared state,
// because later blits choose their path by them.
bool IsWhite(const Color& c)
{
    return c == Color::White;
}

// Shift 16 picks red, 8 green and every other value blue. Only the low byte is kept, so a
// component of 256 would come out as 0 and one of -1 as 255.
std::uint32_t Channel(const Color& c, int shift)
{
    const int v = shift == 16 ? c.GetRed() : shift == 8 ? c.GetGreen() : c.GetBlue();
    return static_cast<std::uint32_t>(v) & 0xFF;
}

// The part of a blit that lies inside both images: the position moves with the cut source.
bool ClipBlit(int* x, int* y, Rect* src, int srcWidth, int srcHeight, int destWidth, int destHeight)
{
    // The source's own edges are cut first, and whatever comes off the left or top moves the
    // target by as much: a rectangle starting at -3 and drawn at x 10 becomes one starting at 0
    // and drawn at 13.
    Rect s = Intersect(*src, {0, 0, srcWidth, srcHeight});
    int dx = *x + (s.x - src->x);
    int dy = *y + (s.y - src->y);
    // A target that begins left of the image takes its overhang out of the source: with dx -5 and
    // 20 columns from 0, s.x becomes 5, the width 15 and dx 0.
    if (dx < 0) {
        s.x -= dx;
        s.width += dx;
        dx = 0;
    }
    if (dy < 0) {
        s.y -= dy;
        s.height += dy;
        dy = 0;
    }
    // This has to follow the shifts above, because the room to the right and below is measured
    // from the corrected position.
    s.width = std::min(s.width, destWidth - dx);
    s.height = std::min(s.height, destHeight - dy);
    *x = dx;
    *y = dy;
    *src = s;
    // The sizes may be negative by now, hence the test for more than zero. Position and rectangle
    // have been written back in either case, so on false the caller has to stop and not use them.
    return s.width > 0 && s.height > 0;
}

}  // namespace

void MemoryImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode)
{
    // Set before the cast, so an image of another type counts as drawn too although nothing is
    // copied from it. src must not be null.
    src->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source == nullptr)
        return;
    if (drawMode == DrawMode::normal)
        BlitNormal(source, x, y, srcRect, color);
    else if (drawMode == DrawMode::additive)
        BlitAdditive(source, x, y, srcRect, color);
}

// The target's flags, the colour and the source's flags decide the way: whole rows copied, rows
// guided by runs, rows blended pixel by pixel, or rows tinted. Only a white colour can take one of
// the first three.
void MemoryImage::BlitNormal(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color)
{
    Rect s = srcRect;
    if (!ClipBlit(&x, &y, &s, src->GetWidth(), src->GetHeight(), mWidth, mHeight))
        return;
    const bool white = IsWhite(color);
    const bool runLengths = !mHasTrans && !mHasAlpha && white;
    // A source opaque throughout needs no runs: its flags are enough (a picture changed every
    // frame, as the level's light map is, would otherwise be scanned whole for its runs each time).
    const bool knownOpaque = runLengths && !src->IsPalettized() && src->GetBits() != nullptr &&
                             (src->UpdateAlphaFlags(), !src->mForced && !src->mHasTrans && !src->mHasAlpha);
    // runs stays null for a source known to be opaque, which saves the scan. That case has to
    // leave through the copy below, because the run loop adds its offset to runs without a test.
    const std::uint8_t* runs = runLengths && !knownOpaque ? src->GetRLAlpha() : nullptr;
    const SourcePixels pixels = SourcePixels::Of(src);
    std::uint32_t* bits = GetBits();
    const std::size_t srcPitch = static_cast<std::size_t>(src->GetWidth());
    const std::size_t destPitch = static_cast<std::size_t>(mWidth);

    // A source opaque throughout, by flags computed from its pixels, is one run of alpha 255 per
    // row: copied whole, and at once where the rows of both images follow one another.
    if (runLengths && pixels.bits != nullptr && !src->mForced && !src->mFlagsStale && !src->mHasTrans && !src->mHasAlpha) {
        const std::uint32_t* from = pixels.bits + static_cast<std::size_t>(s.y) * srcPitch + static_cast<std::size_t>(s.x);
        std::uint32_t* to = bits + static_cast<std::size_t>(y) * destPitch + static_cast<std::size_t>(x);
        const std::size_t width = static_cast<std::size_t>(s.width);
        // Equal widths after clipping mean that both column offsets are 0, so the block is
        // unbroken in memory: 320 by 240 pixels go as one copy of 76800.
        if (width == srcPitch && width == destPitch) {
            pixel::CopyPixels(to, from, width * static_cast<std::size_t>(s.height));
        } else {
            for (int row = 0; row < s.height; ++row)
                pixel::CopyPixels(to + static_cast<std::size_t>(row) * destPitch, from + static_cast<std::size_t>(row) * srcPitch,
                                  width);
        }
        MarkOpaqueBitsChanged(runLengths);
        return;
    }
    if (white) {
        // Kept from call to call so that its memory is reused. p may point into it, so a row has
        // to be drawn before the next call of Row fills it again.
        thread_local std::vector<std::uint32_t> scratch;  // a palettised source's row
        for (int row = 0; row < s.height; ++row) {
            const std::uint32_t* p = pixels.Row(s.x, s.y + row, s.width, scratch);
            std::uint32_t* dest = bits + static_cast<std::size_t>(y + row) * destPitch + static_cast<std::size_t>(x);
            if (runLengths)
                pixel::BlitRunsRow(dest, p, runs + static_cast<std::size_t>(s.y + row) * srcPitch + static_cast<std::size_t>(s.x),
                                   s.width);
            else
                pixel::BlitOverRow(dest, p, s.width);
        }
        // runLengths tells whether the target went in with neither transparency flag set; it is
        // false when the rows were laid by BlitOverRow.
        MarkOpaqueBitsChanged(runLengths);
        return;
    }

    // Alpha and channels are passed on separately here, unlike in AdditiveWeights, which
    // multiplies them together beforehand.
    const pixel::TintWeights tint{static_cast<std::uint32_t>(color.GetAlpha()) & 0xFF, Channel(color, 16), Channel(color, 8),
                                  Channel(color, 0)};
    thread_local std::vector<std::uint32_t> scratch;  // a palettised source's row
    for (int row = 0; row < s.height; ++row) {
        const std::uint32_t* p = pixels.Row(s.x, s.y + row, s.width, scratch);
        std::uint32_t* dest = bits + static_cast<std::size_t>(y + row) * destPitch + static_cast<std::size_t>(x);
        pixel::BlitTintedRow(dest, p, s.width, tint);
    }
    MarkBitsChanged();
}

namespace {

// What the additive blit adds of each source channel.
pixel::AddWeights AdditiveWeights(bool srcHasAlpha, const Color& color)
{
    const std::uint32_t ca = static_cast<std::uint32_t>(color.GetAlpha()) & 0xFF;
    pixel::AddWeights weights;
    weights.tinted = !IsWhite(color);
    weights.useAlpha = srcHasAlpha;  // the last computed flag
    // The product comes before the division so that little is lost: red 200 at alpha 128 gives
    // 25600 / 255 = 100, while 128 / 255 taken first would be 0.
    weights.kr = Channel(color, 16) * ca / 255;
    weights.kg = Channel(color, 8) * ca / 255;
    weights.kb = Channel(color, 0) * ca / 255;
    return weights;
}

}  // namespace

// Replaces the pixels in area by base plus the weighted src, or by base alone when src is null.
// One offset serves all the images, so they must share this image's size; with another size or an
// empty area nothing is touched.
void MemoryImage::AddOver(MemoryImage& base, MemoryImage* src, const Rect& area, const Color& color)
{
    const Rect r = Intersect(area, {0, 0, mWidth, mHeight});
    if (r.width <= 0 || r.height <= 0 || base.GetWidth() != mWidth || base.GetHeight() != mHeight ||
        (src != nullptr && (src->GetWidth() != mWidth || src->GetHeight() != mHeight)))
        return;
    const std::uint32_t* from = base.GetBits();
    std::uint32_t* bits = GetBits();
    const SourcePixels pixels = src != nullptr ? SourcePixels::Of(src) : SourcePixels{};
    const pixel::AddWeights weights = src != nullptr ? AdditiveWeights(src->mHasAlpha, color) : pixel::AddWeights{};
    thread_local std::vector<std::uint32_t> scratch;  // a palettised source's row
    const auto pitch = static_cast<std::size_t>(mWidth);
    for (int row = r.y; row < r.y + r.height; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * pitch + static_cast<std::size_t>(r.x);
        if (src != nullptr)
            pixel::AddOverRow(bits + at, from + at, pixels.Row(r.x, row, r.width, scratch), r.width, weights);
        else
            pixel::CopyPixels(bits + at, from + at, static_cast<std::size_t>(r.width));
    }
    const bool whole = r.width == mWidth && r.height == mHeight;
    MarkBitsChanged();
    // Only a full replacement may take over base's flags, since pixels outside a smaller area keep
    // alphas that base knows nothing of. The flags are set after MarkBitsChanged so that they
    // stand whatever that call does to them.
    if (whole && !base.mFlagsStale && !base.mForced) {
        mHasTrans = base.mHasTrans;
        mHasAlpha = base.mHasAlpha;
        mFlagsStale = false;
    }
}

// A sum that is agreed but not yet written. The shared pointers keep both pictures alive until it
// is laid or dropped, but no pixels are copied: they are read when a row is asked for or the sum
// is laid.
struct MemoryImage::WaitingSum {
    std::shared_ptr<MemoryImage> base;
    std::shared_ptr<MemoryImage> src;  // null: base alone
    // Fixed when the sum is set, so a later change of src's alpha flag does not alter the result.
    pixel::AddWeights weights;
};

void MemoryImage::AddOverWhenRead(const std::shared_ptr<MemoryImage>& base, const std::shared_ptr<MemoryImage>& src,
                                  const Color& color)
{
    ForgetWaitingSum();  // replaced whole: what it would have laid is of no use
    const Rect whole{0, 0, mWidth, mHeight};
    const auto sized = [this](const MemoryImage* image) {
        return image == nullptr || (image->GetWidth() == mWidth && image->GetHeight() == mHeight);
    };
    // An image cannot wait on itself: it would hold a shared pointer to itself and read pixels
    // while overwriting them. A palettised src is summed at once too, because the later passes
    // read src->GetBits() directly and not through SourcePixels. A wrong size ends in AddOver,
    // which then changes nothing, and a null base only drops the older sum.
    if (base == nullptr || base.get() == this || src.get() == this || !sized(base.get()) || !sized(src.get()) ||
        (src != nullptr && src->IsPalettized())) {
        if (base != nullptr)
            AddOver(*base, src.get(), whole, color);
        return;
    }
    // Bits of the right size stand ready, so that no writer that makes them anew (a fill of a
    // pictureless image) goes past the sum.
    (void)GetBits();
    // The weights as AddOver would take them now, from src's alpha flag as it stands.
    mWaitingSum = std::make_shared<const WaitingSum>(
        WaitingSum{base, src, src != nullptr ? AdditiveWeights(src->mHasAlpha, color) : pixel::AddWeights{}});
    MarkBitsChanged();
    // The sum counts as this image's content from here on, so base's flags are taken over now,
    // although no pixel has been written yet.
    if (!base->mFlagsStale && !base->mForced) {
        mHasTrans = base->mHasTrans;
        mHasAlpha = base->mHasAlpha;
        mFlagsStale = false;
    }
}

// Keeps one picture to be copied, not blended, over the waiting sum. A new patch replaces the
// former one and a null patch removes it; with no sum waiting the call does nothing.
void MemoryImage::PatchWaitingSum(std::shared_ptr<MemoryImage> patch, int x, int y)
{
    if (mWaitingSum == nullptr)
        return;
    // The patch must lie wholly inside, because LayWaitingSum copies its rows uncut: 64 columns at
    // x 600 end at 664 and fail in an image 640 wide. The sum is then laid with the patch it
    // already had, and the new one is not kept.
    const bool inside = patch == nullptr || (x >= 0 && y >= 0 && x + patch->GetWidth() <= mWidth &&
                                             y + patch->GetHeight() <= mHeight && !patch->IsPalettized());
    if (!inside) {
        LayWaitingSum();
        return;
    }
    mSumPatch = std::move(patch);
    mSumPatchX = x;
    mSumPatchY = y;
    MarkColoursChanged();
}

// Gives count pixels of the sum from (x, y) on without laying it. The result points either into
// base's own bits or into scratch, so callers have to read through the returned pointer. A sum
// must be waiting, scratch needs room for count pixels, and x + count must not pass the end of the
// row.
const std::uint32_t* MemoryImage::WaitingSumRow(int x, int y, int count, std::uint32_t* scratch) const
{
    const WaitingSum& sum = *mWaitingSum;
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x);
    const std::uint32_t* row = sum.base->GetBits() + at;
    if (sum.src != nullptr) {
        pixel::AddOverRow(scratch, row, sum.src->GetBits() + at, count, sum.weights);
        row = scratch;
    }
    if (mSumPatch == nullptr || y < mSumPatchY || y >= mSumPatchY + mSumPatch->GetHeight())
        return row;
    // The overlap of row and patch in image columns: for x 10, count 20 and a patch 10 wide at 25
    // it runs from 25 to 30, so the patch's first five pixels go to scratch + 15.
    const int from = std::max(x, mSumPatchX), to = std::min(x + count, mSumPatchX + mSumPatch->GetWidth());
    if (from >= to)
        return row;
    // Without a src, row still points at base's pixels. They are copied first, so that the patch
    // lands on a copy and the pixels on both sides of it are there too.
    if (row != scratch)
        std::copy_n(row, count, scratch);
    const std::uint32_t* patch = mSumPatch->GetBits() + static_cast<std::size_t>(y - mSumPatchY) * static_cast<std::size_t>(mSumPatch->GetWidth());
    std::copy(patch + (from - mSumPatchX), patch + (to - mSumPatchX), scratch + (from - x));
    return scratch;
}

void MemoryImage::LayWaitingSum()
{
    if (mWaitingSum == nullptr)
        return;
    // Both pointers are moved into locals before GetBits is called. mWaitingSum is null from then
    // on, so a nested call of this method would return at once, and the locals keep the pictures
    // alive past ForgetWaitingSum.
    const std::shared_ptr<const WaitingSum> sum = std::move(mWaitingSum);
    const std::shared_ptr<MemoryImage> patch = std::move(mSumPatch);
    ForgetWaitingSum();
    // The content and its flags were told when the sum was set: laying it changes neither.
    std::uint32_t* bits = GetBits();
    const std::uint32_t* from = sum->base->GetBits();
    const std::uint32_t* added = sum->src != nullptr ? sum->src->GetBits() : nullptr;
    const auto pitch = static_cast<std::size_t>(mWidth);
    for (int row = 0; row < mHeight; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * pitch;
        if (added != nullptr)
            pixel::AddOverRow(bits + at, from + at, added + at, mWidth, sum->weights);
        else
            pixel::CopyPixels(bits + at, from + at, pitch);
    }
    if (patch == nullptr)
        return;
    const std::uint32_t* over = patch->GetBits();
    const auto width = static_cast<std::size_t>(patch->GetWidth());
    // The patch's place is still read from mSumPatchX and mSumPatchY here, after ForgetWaitingSum
    // has run, so that method has to leave the two alone.
    for (int row = 0; row < patch->GetHeight(); ++row)
        pixel::CopyPixels(bits + static_cast<std::size_t>(mSumPatchY + row) * pitch + static_cast<std::size_t>(mSumPatchX),
                          over + static_cast<std::size_t>(row) * width, width);
}

void MemoryImage::BlitAdditive(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color)
{
    Rect s = srcRect;
    if (!ClipBlit(&x, &y, &s, src->GetWidth(), src->GetHeight(), mWidth, mHeight))
        return;
    const SourcePixels pixels = SourcePixels::Of(src);
    std::uint32_t* bits = GetBits();
    const pixel::AddWeights weights = AdditiveWeights(src->mHasAlpha, color);
    // With these widths equal after clipping, x and s.x are both 0, which is why neither appears
    // in the offsets below. A source without direct bits has to go row by row through scratch.
    if (pixels.bits != nullptr && s.width == src->GetWidth() && s.width == mWidth) {
        // Rows that follow one another in both images: one long row, with no start-up per row.
        pixel::BlitAddRow(bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth),
                          pixels.bits + static_cast<std::size_t>(s.y) * static_cast<std::size_t>(s.width),
                          s.width * s.height, weights);
    } else {
        thread_local std::vector<std::uint32_t> scratch;  // a palettised source's row
        for (int row = 0; row < s.height; ++row) {
            const std::uint32_t* p = pixels.Row(s.x, s.y + row, s.width, scratch);
            std::uint32_t* dest = bits + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(mWidth) +
                                  static_cast<std::size_t>(x);
            pixel::BlitAddRow(dest, p, s.width, weights);
        }
    }
    // Read before MarkBitsChanged and put back after it, so that flags which were valid need no
    // new scan of the pixels.
    const bool flagsFresh = !mFlagsStale;
    MarkBitsChanged();
    mFlagsStale = !flagsFresh;  // every alpha stays as it was
}

void MemoryImage::BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                            DrawMode drawMode)
{
    src->mDrawn = true;
    // A turn of zero: the rotated path takes fractional positions and a clip, which the
    // whole-pixel path of Blit does not.
    BlitRotated(src, x, y, srcRect, clip, color, drawMode, 0.0, 0, 0);
}

void MemoryImage::BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                const Color& color, DrawMode drawMode, bool quick)
{
    src->mDrawn = true;
    RectD area;
    Rect destArea;
    // The clip is cut to the image first, which keeps destArea inside the pixel array.
    if (!StretchSetup(srcRect, Intersect(clip, {0, 0, mWidth, mHeight}), destRect, &area, &destArea))
        return;
    if (quick)
        StretchQuick(src, destArea, area, color, drawMode);
    else
        StretchSmooth(src, destArea, area, color, drawMode);
}

namespace {

// Finds the visible part e of the target and the source area a that falls on it. A source 50 wide
// on a target 100 wide, clipped to columns 20 to 60, has sx 0.5, so a starts at 10 and is 20 wide.
// Mirrored, the start is counted from the target's right end: (100 - 40 - 20) * 0.5 = 20.
bool StretchSetupAny(const Rect& s, const Rect& c, const Rect& d, RectD* a, Rect* e, bool mirrored)
{
    if (d.width <= 0 || d.height <= 0)
        return false;  // the ratios would be infinite
    *e = Intersect(d, c);
    const double sx = static_cast<double>(s.width) / d.width;
    const double sy = static_cast<double>(s.height) / d.height;
    a->x = mirrored ? ((d.width - e->width) - (e->x - d.x)) * sx + s.x : (e->x - d.x) * sx + s.x;
    a->y = (e->y - d.y) * sy + s.y;
    a->width = (e->width - d.width) * sx + s.width;
    a->height = (e->height - d.height) * sy + s.height;
    return a->width > 0 && a->height > 0;
}

}  // namespace

bool MemoryImage::StretchSetup(const Rect& src, const Rect& clip, const Rect& dest, RectD* srcArea, Rect* destArea)
{
    return StretchSetupAny(src, clip, dest, srcArea, destArea, false);
}

bool MemoryImage::StretchSetupMirrored(const Rect& src, const Rect& clip, const Rect& dest, RectD* srcArea,
                                       Rect* destArea)
{
    return StretchSetupAny(src, clip, dest, srcArea, destArea, true);
}

// Takes for each target pixel the single source pixel its position falls in, without averaging,
// and lays it alpha-over.
void MemoryImage::StretchQuick(Image* src, const Rect& e, const RectD& a, const Color& color, DrawMode)
{
    src->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source != nullptr && IsWhite(color) && source->GetWidth() > 0 && source->GetHeight() > 0) {
        const Rect area = Intersect(e, {0, 0, mWidth, mHeight});
        const double stepX = a.width / e.width;
        const double stepY = a.height / e.height;
        const std::uint32_t* pixels = source->GetBits();
        std::uint32_t* bits = GetBits();
        const int lastX = source->GetWidth() - 1;
        const int lastY = source->GetHeight() - 1;
        // Starts as many steps in as the top was cut, so that clipping does not shift the picture:
        // with e.y -3 and area.y 0 three steps are skipped. sx does the same for columns.
        double sy = a.y + (area.y - e.y) * stepY;
        for (int j = area.y; j < area.y + area.height; ++j, sy += stepY) {
            // Rounding errors add up over many steps and could carry the position past the end, so
            // the index is held to the last row.
            const int row = std::clamp(static_cast<int>(sy), 0, lastY);
            double sx = a.x + (area.x - e.x) * stepX;
            std::uint32_t* dest = bits + static_cast<std::size_t>(j) * static_cast<std::size_t>(mWidth);
            for (int i = area.x; i < area.x + area.width; ++i, sx += stepX) {
                const int column = std::clamp(static_cast<int>(sx), 0, lastX);
                const std::uint32_t p =
                    pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(source->GetWidth()) +
                           static_cast<std::size_t>(column)];
                const std::uint32_t sa = pixel::Alpha(p);
                if (sa == 0)
                    continue;
                const std::uint32_t d = dest[i];
                const pixel::AlphaOver w = pixel::ComputeAlphaOver(sa, pixel::Alpha(d));
                std::uint32_t out = w.na << 24;
                // Each channel is multiplied alone, shifted back and masked, so that its product
                // cannot run into the neighbouring channel.
                for (const std::uint32_t mask : {0xFFu, 0xFF00u, 0xFF0000u})
                    out |= (((d & mask) * w.dw >> 8) + ((p & mask) * w.sw >> 8)) & mask;
                dest[i] = out;
            }
        }
    }
    MarkBitsChanged();
}

namespace {

// Four 32-bit accumulators of straight colour, channel order blue, green, red, alpha.
struct Cell {
    // 32 bits are enough for both passes: the weights total 257 and then 256, and 255 * 257 * 256
    // is 16776960.
    std::uint32_t c[4] = {};
    void Add(std::uint32_t pixel, std::uint32_t weight)
    {
        for (int k = 0; k < 4; ++k)
            c[k] += ((pixel >> (8 * k)) & 0xFF) * weight;
    }
    void AddScaled(const Cell& other, std::uint32_t weight)
    {
        for (int k = 0; k < 4; ++k)
            c[k] += other.c[k] * weight;
    }
};

}  // namespace

// Works in two passes over grids of cells: the source rows are resampled to the output width,
// those rows to the output height, and only then is the result blended in. Each axis decides for
// itself between mixing two neighbours, when growing, and averaging the pixels covered, when
// shrinking or keeping its size.
void MemoryImage::StretchSmooth(Image* src, const Rect& e, const RectD& a, const Color&, DrawMode)
{
    src->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source == nullptr)
        return;
    // The window holds every source pixel the area touches, even in part: a.x 2.5 and width 3 give
    // x0 2 and ww 4, columns 2 to 5.
    int x0 = static_cast<int>(std::floor(a.x));
    int y0 = static_cast<int>(std::floor(a.y));
    int ww = static_cast<int>(std::ceil(a.x - x0 + a.width));
    int wh = static_cast<int>(std::ceil(a.y - y0 + a.height));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    ww = std::min(ww, source->GetWidth() - x0);
    wh = std::min(wh, source->GetHeight() - y0);
    if (ww < 1 || wh < 1 || e.width <= 0 || e.height <= 0)
        return;

    const SourcePixels pixels = SourcePixels::Of(source);
    const int W = e.width;
    const int H = e.height;
    // Output cells count from 1 to W. The spare ones at the ends catch the share of source pixels
    // that reaches outside the area, so the shrinking loops need no edge test.
    const std::size_t stride = static_cast<std::size_t>(W) + 4;
    // Scratch kept per thread: fresh large buffers would cost a page fault per page on every call.
    thread_local std::vector<Cell> horizontal;
    thread_local std::vector<Cell> vertical;
    // Cleared on every call, because both passes only add to their cells and would otherwise build
    // on the last picture.
    horizontal.assign(static_cast<std::size_t>(wh) * stride, Cell{});
    vertical.assign((static_cast<std::size_t>(H) + 4) * stride, Cell{});
    const auto cell1 = [&](int r, int i) -> Cell& { return horizontal[static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(i)]; };
    const auto cell2 = [&](int r, int i) -> Cell& { return vertical[static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(i)]; };
    const int lastColumn = source->GetWidth() - 1;
    // Growing also taps the right-hand neighbour, which may lie past the last column; the clamp
    // repeats the edge pixel there. Rows need none, since wh was cut to the source's height.
    const auto sample = [&](int r, int k) { return pixels.At(std::clamp(k, 0, lastColumn), y0 + r); };

    // The horizontal pass as a list of (source column, output cell, weight) taps, walked row by row.
    struct Tap {
        int column;
        int cell;
        std::uint32_t weight;
    };
    std::vector<Tap> taps;
    if (W > a.width) {
        // A clipped area narrower than one pixel samples that pixel only, rather than stepping backwards.
        const double step = std::max(W == 1 ? a.width / W : (a.width - 1) / (W - 1), 0.0);
        for (int i = 1; i <= W; ++i) {
            const double pos = (i - 1) * step + a.x;
            const int iu = static_cast<int>(pos);
            // Two neighbours share a weight of 257. Growing 2 columns to 4 gives a step of 1/3, so
            // the second cell sits at 0.333 and takes 171 of column 0 and 86 of column 1.
            const std::uint32_t w1 = static_cast<std::uint32_t>(std::clamp((1 - (pos - iu)) * 257, 0.0, 257.0));
            const std::uint32_t w2 = 257 - w1;
            taps.push_back({iu, i, w1});
            if (w2 != 0)
                taps.push_back({iu + 1, i, w2});
        }
    } else {
        const double scale = W / a.width;
        const double base = (x0 - a.x) * scale + 1.0;
        // Each tap weighs the rounded distance between its ends along the output, so the taps of
        // an output cell add up to exactly a whole and an opaque picture stays opaque.
        const auto at = [](double position) { return static_cast<std::int64_t>(std::floor(position * 257 + 0.5)); };
        for (int k = 0; k < ww; ++k) {
            // Halving 4 columns to 2 from a.x 0: column 0 covers 1.0 to 1.5 and weighs 386 - 257 =
            // 129, column 1 covers 1.5 to 2.0 and weighs 514 - 386 = 128, together 257. As scale
            // is at most 1, a column crosses no more than one cell border and two taps suffice.
            const double p0 = k * scale + base;
            const double p1 = (k + 1) * scale + base;
            const int c0 = static_cast<int>(p0);
            const int c1 = static_cast<int>(p1);
            if (c0 == c1) {
                taps.push_back({x0 + k, c0, static_cast<std::uint32_t>(at(p1) - at(p0))});
            } else {
                taps.push_back({x0 + k, c0, static_cast<std::uint32_t>(at(c1) - at(p0))});
                taps.push_back({x0 + k, c0 + 1, static_cast<std::uint32_t>(at(p1) - at(c1))});
            }
        }
    }
    for (int r = 0; r < wh; ++r)
        for (const Tap& tap : taps)
            cell1(r, tap.cell).Add(sample(r, tap.column), tap.weight);

    if (H > a.height) {
        const double step = std::max(H == 1 ? a.height / H : (a.height - 1) / (H - 1), 0.0);
        for (int j = 1; j <= H; ++j) {
            // Rows of the horizontal grid count from y0, so only the fraction of a.y is added
            // here, whereas the column positions above are absolute.
            const double pos = (j - 1) * step + (a.y - std::trunc(a.y));
            const int iv = std::clamp(static_cast<int>(pos), 0, wh - 1);
            const std::uint32_t w1 =
                static_cast<std::uint32_t>(std::clamp((1 - (pos - static_cast<int>(pos))) * 256, 0.0, 256.0));
            const std::uint32_t w2 = 256 - w1;
            // The last row stands in for its missing neighbour, so the weights still total 256 and
            // no row past the grid is read.
            const int second = iv == wh - 1 ? iv : iv + 1;
            for (int i = 1; i <= W + 2; ++i) {
                Cell& out = cell2(j, i);
                out.AddScaled(cell1(iv, i), w1);
                out.AddScaled(cell1(second, i), w2);
            }
        }
    } else {
        const double scale = H / a.height;
        const double base = (y0 - a.y) * scale + 1.0;
        const auto at = [](double position) { return static_cast<std::int64_t>(std::floor(position * 256 + 0.5)); };
        for (int r = 0; r < wh; ++r) {
            const double p0 = r * scale + base;
            const double p1 = (r + 1) * scale + base;
            const int d0 = static_cast<int>(std::floor(p0));
            const int d1 = static_cast<int>(std::floor(p1));
            // A row that stays within one cell uses whole alone; upper may then be a negative
            // difference wrapped round, and it is not read.
            const auto whole = static_cast<std::uint32_t>(at(p1) - at(p0));
            const auto upper = static_cast<std::uint32_t>(at(d1) - at(p0));
            const auto lower = static_cast<std::uint32_t>(at(p1) - at(d1));
            for (int i = 0; i < W + 4; ++i) {
                if (d0 == d1) {
                    cell2(d0, i).AddScaled(cell1(r, i), whole);
                } else {
                    cell2(d0, i).AddScaled(cell1(r, i), upper);
                    cell2(d1, i).AddScaled(cell1(r, i), lower);
                }
            }
        }
    }

    std::uint32_t* bits = GetBits();
    const Rect area = Intersect(e, {0, 0, mWidth, mHeight});
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint32_t* dest = bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth);
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Cell& acc = cell2(y - e.y + 1, x - e.x + 1);
            // The full weight is 257 * 256 = 65792, slightly above the 65536 divided out here, so
            // an opaque cell still gives 255 after truncation.
            const std::uint32_t alpha = std::min<std::uint32_t>(acc.c[3] >> 16, 255);
            if (alpha == 0)
                continue;
            const std::uint32_t d = dest[x];
            const std::uint32_t da = pixel::Alpha(d);
            std::uint32_t out = ((255 - da) * alpha / 255 + da) << 24;
            for (int k = 0; k < 3; ++k) {
                const int shift = 8 * k;
                const std::uint32_t mask = 0xFFu << shift;
                const std::uint32_t value = std::min<std::uint32_t>(acc.c[k] >> 16, 255);
                // The two weights total 256 and both parts round down, so a channel stays within
                // 255 and carries nothing into the next. Old 200 and new 100 at alpha 128 give 100
                // + 50 = 150.
                out |= (((d & mask) * (256 - alpha)) >> 8 & mask) + (((value * alpha) >> 8) << shift);
            }
            dest[x] = out;
        }
    }
    MarkBitsChanged();
}

}  // namespace Tulo
