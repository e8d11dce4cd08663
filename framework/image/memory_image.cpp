/*
 * Moves an image's pixels between their forms and keeps what is derived from them in step. GetBits
 * is the way back to 32-bit pixels from a palette, premultiplied words or a texture; whoever
 * writes through it then calls MarkBitsChanged, which drops the caches and marks the alpha flags
 * stale, and the getters rebuild them on demand. DiscardBits and Palletize give up the 32-bit form
 * and record that wish, so that ReapplyMemoryOptions can return to it. A waiting sum is laid
 * before the pixels are read and forgotten when all of them are replaced.
 */
#include "framework/image/memory_image.h"

#include "framework/image/blit_rows.h"
#include "framework/image/exact_palette.h"
#include "framework/image/image_bits.h"
#include "framework/image/image_textures.h"
#include "framework/image/pixel_blend.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace Tulo {

namespace {

constexpr std::size_t kPaletteSize = 256;

// Run lengths of equal class within each row, from each pixel to the end of its run, capped at 255.
template <typename ClassOf>
std::unique_ptr<std::uint8_t[]> BuildRunLengths(int width, int height, ClassOf classOf)
{
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    const std::size_t h = static_cast<std::size_t>(std::max(height, 0));
    auto runs = std::make_unique<std::uint8_t[]>(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        std::uint8_t* row = runs.get() + y * w;
        // No class is -1, so the last pixel of a row starts a run of 1 and row[x + 1] is not read
        // beyond the row. Classes 0 0 1 1 1 become lengths 2 1 3 2 1.
        int nextClass = -1;
        for (std::size_t x = w; x-- > 0;) {
            const int c = classOf(y * w + x);
            // The cap keeps the length in a byte: in a run of 300 the first 46 pixels all hold
            // 255, and a loop that skips by the value still lands inside the run or at its end.
            row[x] = c == nextClass ? static_cast<std::uint8_t>(std::min(row[x + 1] + 1, 255)) : 1;
            nextClass = c;
        }
    }
    return runs;
}

int AlphaClass(std::uint32_t pixel)
{
    const std::uint32_t a = pixel::Alpha(pixel);
    return a == 0 ? 0 : a == 255 ? 1 : 2;
}

}  // namespace

MemoryImage::MemoryImage() : MemoryImage(GetDefaultImageHost()) {}

MemoryImage::MemoryImage(ImageHost* host) : mApp(host)
{
    if (mApp != nullptr)
        mApp->AddImage(this);
}

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other),
      mD3DFlags(other.mD3DFlags),
      mForced(other.mForced),
      mHasTrans(other.mHasTrans),
      mHasAlpha(other.mHasAlpha),
      mVolatile(other.mVolatile),
      mPurgeRequested(other.mPurgeRequested),
      mRepalletize(other.mRepalletize),
      mFlagsStale(other.mFlagsStale),
      mApp(other.mApp),
      mChangeCount(other.mChangeCount)
{
    // Pixels held only as native alpha or a texture are brought to bits for the copy and dropped
    // from the original again, which keeps the form its owner chose.
    auto& source = const_cast<MemoryImage&>(other);
    // The copy takes no waiting sum over, so the sum has to be in the source's pixels before they
    // are copied.
    source.LayWaitingSum();
    // A palettised source needs no bits, as its table and indices are copied as they are.
    const bool madeBits = source.mBits == nullptr && source.mPaletteColors == nullptr;
    if (madeBits)
        source.GetBits();
    const std::size_t n = PixelCount();
    if (source.mBits != nullptr) {
        mBits = UnclearedBits(n);
        // One word more than the pixels, to bring the guard word along.
        std::memcpy(mBits.get(), source.mBits.get(), (n + 1) * sizeof(std::uint32_t));
    }
    if (madeBits)
        source.mBits.reset();

    const auto copyOf = [](const auto& from, std::size_t count) {
        using T = std::remove_reference_t<decltype(from[0])>;
        std::unique_ptr<std::remove_const_t<T>[]> to;
        if (from != nullptr) {
            to = std::make_unique<std::remove_const_t<T>[]>(count);
            std::copy_n(from.get(), count, to.get());
        }
        return to;
    };
    mPaletteColors = copyOf(other.mPaletteColors, kPaletteSize);
    mPaletteIndices = copyOf(other.mPaletteIndices, n);
    // The native words number one per palette entry while the image is palettised, else one per
    // pixel.
    mNativeAlpha = copyOf(other.mNativeAlpha, other.mPaletteColors != nullptr ? kPaletteSize : n);
    mRLAlpha = copyOf(other.mRLAlpha, n);
    mRLAdditive = copyOf(other.mRLAdditive, n);
    if (mApp != nullptr)
        mApp->AddImage(this);
}

MemoryImage::~MemoryImage()
{
    if (mApp != nullptr)
        mApp->RemoveImage(this);
    // An image that never had an application, or outlived it, still leaves the set of the
    // interface that made its textures; else that interface frees them again when it closes.
    if (mTexture != nullptr && mTextureOwner != nullptr)
        mTextureOwner->RemoveImage(this);
}

std::size_t MemoryImage::PixelCount() const
{
    // Widened before multiplying, so the product is not limited to int; a negative side counts as
    // 0.
    return static_cast<std::size_t>(std::max(mWidth, 0)) * static_cast<std::size_t>(std::max(mHeight, 0));
}

const NativePixelFormat& MemoryImage::DisplayFormat() const
{
    static const NativePixelFormat argb;
    // Without a host, or with one that names no format, the default format stands in, so callers
    // need no null check.
    const NativePixelFormat* format = mApp != nullptr ? mApp->GetDisplayPixelFormat() : nullptr;
    return format != nullptr ? *format : argb;
}

BitsStore MemoryImage::NewBits() const
{
    const std::size_t n = PixelCount();
    BitsStore bits = UnclearedBits(n);
    std::fill_n(bits.get(), n, 0u);
    return bits;
}

std::uint32_t* MemoryImage::GetBits()
{
    LayWaitingSum();
    if (mBits != nullptr)
        return mBits.get();
    const std::size_t n = PixelCount();
    // The palette and the native pixels are written out whole below; anything else starts clear.
    mBits = IsPalettized() || mNativeAlpha != nullptr ? UnclearedBits(n) : NewBits();
    std::uint32_t* bits = mBits.get();
    if (IsPalettized()) {
        for (std::size_t i = 0; i < n; ++i)
            bits[i] = mPaletteColors[mPaletteIndices[i]];
        // From here the bits alone hold the pixels. The native words go too: they were one per
        // palette entry, and a 32-bit image's are read one per pixel.
        mPaletteIndices.reset();
        mPaletteColors.reset();
        mNativeAlpha.reset();
    } else if (mNativeAlpha != nullptr) {
        const NativePixelFormat& f = DisplayFormat();
        const struct { std::uint32_t mask; int bits, shift, place; } channels[] = {
            {f.redMask, f.redBits, f.redShift, 16},
            {f.greenMask, f.greenBits, f.greenShift, 8},
            {f.blueMask, f.blueBits, f.blueShift, 0},
        };
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t word = mNativeAlpha[i];
            const std::uint32_t a = word >> 24;
            std::uint32_t p = a << 24;
            for (const auto& c : channels) {
                // Undoes the premultiplying of GetNativeAlpha. With 8-bit red at shift 16 and
                // alpha 127, a stored 100 becomes 100 * 256 / 128 = 200. What the rounding cut off
                // is lost: 201 was also stored as 100 and comes back as 200. Dividing by a + 1
                // keeps alpha 0 from dividing by zero.
                const std::uint32_t v = (((word & c.mask) << 8) / (a + 1)) & c.mask;
                p |= (((v << 8) >> (c.shift + c.bits)) & 0xFF) << c.place;
            }
            bits[i] = p;
        }
    } else if (mTexture != nullptr && mApp != nullptr) {
        // The pixels come back only while the texture still holds this state of the image.
        if (!mApp->RecoverBits(this))
            std::fill_n(bits, n, 0u);
    }
    return bits;
}

void MemoryImage::MarkColoursChanged()
{
    // MarkBitsChanged sets the flag, so its earlier value is kept and put back; flags that were
    // stale already stay stale.
    const bool flagsStale = mFlagsStale;
    MarkBitsChanged();
    mFlagsStale = flagsStale;
}

// The caches are only dropped here, and built again when next asked for. The palette is left in
// place, as it may be the only form of the pixels.
void MemoryImage::MarkBitsChanged()
{
    ContentChanged();
    mFlagsStale = true;
    ++mChangeCount;
    mNativeAlpha.reset();
    mRLAlpha.reset();
    mRLAdditive.reset();
}

void MemoryImage::MarkOpaqueBitsChanged(bool staysOpaque)
{
    // Has to be read before MarkBitsChanged makes the flags stale. When both flags are known to be
    // clear and the drawing keeps the image opaque, they are still right without a new scan.
    const bool knownOpaque = staysOpaque && !mFlagsStale && !mHasTrans && !mHasAlpha;
    MarkBitsChanged();
    if (knownOpaque)
        mFlagsStale = false;
}

void MemoryImage::UpdateAlphaFlags()
{
    // Forced flags stay as given even while marked stale, which is why IsKnownOpaque tests mForced
    // as well.
    if (!mFlagsStale || mForced)
        return;
    const auto scan = [this](const std::uint32_t* pixels, std::size_t n) {
        const pixel::AlphaKinds kinds = pixel::ScanAlphaKinds(pixels, n);
        mHasTrans = kinds.clear;
        mHasAlpha = kinds.partial;
    };
    LayWaitingSum();
    if (mBits != nullptr)
        scan(mBits.get(), PixelCount());
    else if (mPaletteColors != nullptr)
        scan(mPaletteColors.get(), kPaletteSize);
    else {
        // Pixels held only as native words or a texture are not scanned here; the image counts as
        // having clear pixels, so IsKnownOpaque answers false.
        mHasTrans = true;
        mHasAlpha = false;
    }
    mFlagsStale = false;
}

bool MemoryImage::IsKnownOpaque()
{
    UpdateAlphaFlags();
    return (mForced || !mFlagsStale) && !mHasTrans && !mHasAlpha;
}

MemoryImage::RowBand MemoryImage::OpaqueRows()
{
    const std::uint64_t version = GetContentVersion();
    if (mOpaqueRowsVersion != version) {
        RowBand band;
        if (!ScanOpaqueRows(band))
            return {};  // asked again next time: the pixels may come back into a readable form
        mOpaqueRows = band;
        mOpaqueRowsVersion = version;
    }
    return mOpaqueRows;
}

bool MemoryImage::ScanOpaqueRows(RowBand& band)
{
    band = {};
    // Forced flags need not be the pixels' own.
    if (!mForced && IsKnownOpaque()) {
        band = {0, mHeight};
        return true;
    }
    const std::size_t width = static_cast<std::size_t>(std::max(mWidth, 0));
    const auto longest = [&](auto rowOpaque) {
        // Runs one step past the last row, so that a band reaching the bottom is closed too. With
        // 5 rows and row 2 not opaque the bands are [0, 2) and [3, 5); of equal bands the first is
        // kept.
        for (int y = 0, start = 0; y <= mHeight; ++y) {
            if (y < mHeight && rowOpaque(static_cast<std::size_t>(y) * width))
                continue;
            if (y - start > band.bottom - band.top)
                band = {start, y};
            start = y + 1;
        }
        return true;
    };
    if (IsPalettized()) {
        const std::uint32_t* table = mPaletteColors.get();
        const std::uint8_t* indices = mPaletteIndices.get();
        return longest([&](std::size_t at) {
            return std::all_of(indices + at, indices + at + width, [table](std::uint8_t i) { return table[i] >> 24 == 255; });
        });
    }
    // The premultiplied words keep each pixel's alpha in their top byte, as the bits do.
    LayWaitingSum();
    const std::uint32_t* pixels = mBits != nullptr ? mBits.get() : mNativeAlpha.get();
    if (pixels == nullptr)
        return false;
    return longest([&](std::size_t at) {
        const pixel::AlphaKinds kinds = pixel::ScanAlphaKinds(pixels + at, width);
        return !kinds.clear && !kinds.partial;
    });
}

std::uint32_t* MemoryImage::GetNativeAlpha(const NativePixelFormat* format)
{
    // Words already built are returned whatever format is asked for, so a change of display format
    // needs DropDisplayFormatCaches first.
    if (mNativeAlpha != nullptr)
        return mNativeAlpha.get();
    UpdateAlphaFlags();
    const NativePixelFormat& f = format != nullptr ? *format : DisplayFormat();
    const bool palettised = IsPalettized();
    const std::size_t n = palettised ? kPaletteSize : PixelCount();
    // The palette table is read directly, since GetBits would dissolve the palette.
    const std::uint32_t* source = palettised ? mPaletteColors.get() : GetBits();
    auto words = std::make_unique<std::uint32_t[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = source[i];
        const std::uint32_t a = p >> 24;
        // Multiplying by a + 1 and shifting by 8 leaves a channel exact at alpha 255 (200 * 256 >>
        // 8 = 200) and halves it at 127 (200 * 128 >> 8 = 100). The largest product, 0xFF0000 *
        // 256, still fits in 32 bits. The second shift keeps the channel's top redBits bits, which
        // then move to their place in the format.
        const std::uint32_t red = (((((p & 0x00FF0000u) * (a + 1)) >> 8) >> (24 - f.redBits)) << f.redShift) & f.redMask;
        const std::uint32_t green =
            (((((p & 0x0000FF00u) * (a + 1)) >> 8) >> (16 - f.greenBits)) << f.greenShift) & f.greenMask;
        const std::uint32_t blue =
            (((((p & 0x000000FFu) * (a + 1)) >> 8) >> (8 - f.blueBits)) << f.blueShift) & f.blueMask;
        // The top byte holds the alpha unscaled; GetBits, GetRLAlpha and ScanOpaqueRows read it
        // from there.
        words[i] = red | green | blue | (a << 24);
    }
    mNativeAlpha = std::move(words);
    return mNativeAlpha.get();
}

std::uint8_t* MemoryImage::GetRLAlpha()
{
    UpdateAlphaFlags();
    if (mRLAlpha != nullptr)
        return mRLAlpha.get();
    if (IsPalettized()) {
        const std::uint32_t* table = mPaletteColors.get();
        const std::uint8_t* indices = mPaletteIndices.get();
        mRLAlpha = BuildRunLengths(mWidth, mHeight, [&](std::size_t i) { return AlphaClass(table[indices[i]]); });
    } else {
        // Either form has the alpha in its top byte. Taking the native words when they exist
        // avoids bringing back bits that DiscardBits freed.
        const std::uint32_t* pixels = mNativeAlpha != nullptr ? mNativeAlpha.get() : GetBits();
        mRLAlpha = BuildRunLengths(mWidth, mHeight, [&](std::size_t i) { return AlphaClass(pixels[i]); });
    }
    return mRLAlpha.get();
}

std::uint8_t* MemoryImage::GetRLAdditive(const NativePixelFormat* format)
{
    if (mRLAdditive != nullptr)
        return mRLAdditive.get();
    const std::uint32_t* native = GetNativeAlpha(format);
    const std::uint8_t* indices = IsPalettized() ? mPaletteIndices.get() : nullptr;
    mRLAdditive = BuildRunLengths(mWidth, mHeight, [&](std::size_t i) {
        const std::uint32_t word = indices != nullptr ? native[indices[i]] : native[i];
        // The alpha is masked off, as only the colour counts here. A faint colour may count as
        // black: red 1 at alpha 127 premultiplies to 0.
        return (word & 0x00FFFFFFu) == 0 ? 0 : 1;
    });
    return mRLAdditive.get();
}

void MemoryImage::DiscardBits()
{
    LayWaitingSum();
    // Recorded before the early returns, so that ReapplyMemoryOptions tries again when nothing
    // could be freed now.
    mPurgeRequested = true;
    const bool display3D = mApp != nullptr && mApp->IsDisplay3D();
    if (!display3D) {
        if (!HasPixelData())
            return;
        // Has to come before the bits go, since these words then hold the pixels. Without a
        // texture a palettised image keeps its palette, whose indices the 256 words need.
        GetNativeAlpha(&DisplayFormat());
    } else if (mTexture == nullptr) {
        return;  // the pixels would be lost
    }
    mBits.reset();
    if (mTexture != nullptr) {
        mPaletteIndices.reset();
        mPaletteColors.reset();
    }
}

void MemoryImage::DropSoftwareCaches()
{
    // The native words may be the only form of the pixels, so the bits are made from them before
    // they are dropped.
    if (!HasPixelData())
        GetBits();
    mNativeAlpha.reset();
    mRLAdditive.reset();
    mRLAlpha.reset();
}

void MemoryImage::ReleaseTexture()
{
    if (mApp != nullptr)
        mApp->ReleaseTexture(this);
}

void MemoryImage::DropCachesAndTexture()
{
    DropSoftwareCaches();
    ReleaseTexture();
}

void MemoryImage::ReapplyMemoryOptions()
{
    // Palletize goes first: it may call GetBits, which would bring back the bits that DiscardBits
    // had just freed.
    if (mRepalletize)
        Palletize();
    if (mPurgeRequested)
        DiscardBits();
}

void MemoryImage::DropDisplayFormatCaches()
{
    // GetBits unpacks native words with DisplayFormat, so when they alone hold the pixels this has
    // to run while the host still reports the format they were made in. The alpha runs are kept,
    // because alpha classes do not depend on the format.
    if (!HasPixelData())
        GetBits();
    mNativeAlpha.reset();
    mRLAdditive.reset();
}

void MemoryImage::ClearToTransparent()
{
    // Comes before GetBits, which would otherwise lay a sum that is overwritten at once.
    ForgetWaitingSum();
    if (std::uint32_t* bits = GetBits(); bits != nullptr)
        std::fill_n(bits, PixelCount(), 0u);
    MarkBitsChanged();
}

void MemoryImage::AssignBits(const std::uint32_t* bits, int width, int height, bool updateFlags)
{
    if (bits == mBits.get())
        return;
    ForgetWaitingSum();
    mPaletteIndices.reset();
    mPaletteColors.reset();
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A buffer of the right size is used again. Otherwise the old one is freed before the new one
    // is made, so the two are not held together, and the size is set first because PixelCount
    // reads it.
    if (width != mWidth || height != mHeight || mBits == nullptr) {
        mBits.reset();
        mWidth = width;
        mHeight = height;
        mBits = bits != nullptr ? UnclearedBits(PixelCount()) : NewBits();
    }
    const std::size_t n = PixelCount();
    if (bits != nullptr)
        std::copy_n(bits, n, mBits.get());
    mBits[n] = kBitsGuard;
    MarkBitsChanged();
    if (updateFlags)
        UpdateAlphaFlags();
}

void MemoryImage::SetSize(int width, int height)
{
    ForgetWaitingSum();
    mBits.reset();
    // A palette or native pixels of the old size would be read at the new one.
    mPaletteIndices.reset();
    mPaletteColors.reset();
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mHasTrans = true;
    mHasAlpha = true;
    // This also drops the native words, from which GetBits would otherwise fill the new size.
    MarkBitsChanged();
}

void MemoryImage::ForceAlphaFlags(bool hasTrans, bool hasAlpha)
{
    mForced = true;
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile)
{
    mVolatile = isVolatile;
}

bool MemoryImage::Palletize()
{
    UpdateAlphaFlags();
    if (mPaletteColors != nullptr)
        return true;
    const std::uint32_t* bits = GetBits();
    if (bits == nullptr)
        return false;
    const std::size_t n = PixelCount();
    auto indices = std::make_unique<std::uint8_t[]>(n);
    auto table = std::make_unique<std::uint32_t[]>(kPaletteSize);
    if (!BuildExactPalette(bits, mWidth, mHeight, indices.get(), table.get())) {
        // Too many colours: the wish is withdrawn, so ReapplyMemoryOptions does not search for a
        // palette again, and the bits stay as they are.
        mRepalletize = false;
        return false;
    }
    // Unused entries repeat the first colour, so a scan of the whole table finds only real colours.
    if (n > 0) {
        // Indices count from 0, so a highest index of 4 means 5 colours, and entries 5 to 255 take
        // the first colour. Entries left at zero would make UpdateAlphaFlags report clear pixels.
        const std::size_t used = static_cast<std::size_t>(*std::max_element(indices.get(), indices.get() + n)) + 1;
        std::fill(table.get() + used, table.get() + kPaletteSize, table[0]);
    }
    mPaletteIndices = std::move(indices);
    mPaletteColors = std::move(table);
    // Freed only now that the palette holds every pixel. The native words were one per pixel and
    // would be misread as one per entry; the alpha runs stay, as no pixel changed.
    mBits.reset();
    mNativeAlpha.reset();
    mRepalletize = true;
    return true;
}

int MemoryImage::RasterFormat() const
{
    // Only forced flags count here, since scanned ones may be stale or change with the next
    // drawing.
    return mForced && !mHasAlpha && !mHasTrans ? 0x888 : 0x8888;
}

}  // namespace Tulo
