/*
 * Keeps an image on the 3D device as a grid of texture pieces that respect the device's limits.
 * CheckCreateTextures compares the image with what was last uploaded and calls CreateTextures when
 * they differ; that picks a texel format, lays out the grid if needed, creates the surfaces and
 * fills them through CopyImageToTexture. GetTexture then finds the piece for a point of the image,
 * with its texture coordinates, and relies on the grid being laid out. The limits from
 * GetD3DLimits are shared by all texture sets, so a palette failure met by one image changes the
 * format chosen for later ones.
 */
#include "framework/display/direct3d_texture_data.h"

#include "framework/display/direct3d_interface.h"
#include "framework/image/memory_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace Tulo {

namespace {

// Sizes 0 to 2047 have an entry. The table is asked only for sizes below the device's maximum, so
// that maximum must not exceed 2048.
constexpr int kSizeTableLength = 2048;

// For every size, a piece size that covers it with whole pieces and leaves an edge remainder
// that is below 64 or itself a power of two.
const std::array<int, kSizeTableLength>& SizeTable()
{
    static const std::array<int, kSizeTableLength> table = [] {
        std::array<int, kSizeTableLength> t{};
        for (int s = 0; s < kSizeTableLength; ++s) {
            const int p = RoundUpToPow2(s);
            // Rounding up is accepted when it wastes at most 64: 200 gives 256. Otherwise smaller
            // powers are tried: 300 gives 256 with 44 left, 384 gives 256 with 128 left, and 400
            // gives 128 with 16 left, since 256 would leave 144. The search ends at 64 at the
            // latest, as a remainder by 64 is below 64.
            if (p - s <= 64) {
                t[s] = p;
                continue;
            }
            int d = p / 2;
            for (; d > 1; d /= 2) {
                const int r = s % d;
                if (r < 64 || std::has_single_bit(static_cast<unsigned>(r)))
                    break;
            }
            t[s] = std::max(d, 1);
        }
        return t;
    }();
    return table;
}

// A row of 32-bit pixels as texels of the kind, little-endian (whole rows at a time, so the
// loops vectorise).
void TexelRow(const std::uint32_t* pixels, std::uint8_t* texels, int count, int kind, int bytes)
{
    const auto each16 = [&](auto texel) {
        for (int i = 0; i < count; ++i) {
            // The texel is copied bytewise because the target is a plain byte pointer with no
            // promised alignment.
            const auto t = static_cast<std::uint16_t>(texel(pixels[i]));
            std::memcpy(texels + static_cast<std::size_t>(i) * 2, &t, 2);
        }
    };
    switch (kind) {
    case platform::texture_a4r4g4b4:
        return each16([](std::uint32_t p) { return (p >> 16 & 0xF000) | (p >> 12 & 0x0F00) | (p >> 8 & 0x00F0) | (p >> 4 & 0x000F); });
    // Keeps the top 5, 6 and 5 bits and drops alpha: 0xFFFF8040 becomes 0xFC08.
    case platform::texture_r5g6b5:
        return each16([](std::uint32_t p) { return (p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F); });
    default:
        if (bytes == 4) {
            std::memcpy(texels, pixels, static_cast<std::size_t>(count) * 4);
            return;
        }
        // Other widths take the low bytes of the pixel, so three bytes give blue, green, red and
        // leave alpha out.
        for (int i = 0; i < count; ++i)
            std::memcpy(texels + static_cast<std::size_t>(i) * static_cast<std::size_t>(bytes), &pixels[i], static_cast<std::size_t>(bytes));
    }
}

// The image's colour table as palette entries; the alpha travels in the flags byte.
std::array<platform::PaletteEntry, platform::palette_size> PaletteEntries(const MemoryImage& image)
{
    std::array<platform::PaletteEntry, platform::palette_size> entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint32_t c = image.mPaletteColors[i];
        // 0x80102030 becomes red 0x10, green 0x20, blue 0x30 and flags 0x80; CreateTextures passes
        // palette_alpha so that the flags count as alpha.
        entries[i] = {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
                      static_cast<std::uint8_t>(c >> 24)};
    }
    return entries;
}

}  // namespace

// 64 stays 64 and 65 gives 128; 0 and negative values give 1, so callers can divide by the result.
int RoundUpToPow2(int value)
{
    if (value <= 1)
        return 1;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(value)));
}

// Turns the wanted size into a piece size, in place. An inner piece may come out smaller than
// asked, and the image is then split; an edge piece is rounded up, because it has to cover the
// rest by itself.
void GetBestTextureDimensions(int& width, int& height, bool isEdge, bool usePow2, unsigned textureFlags)
{
    // The fixed size returns at once, without looking at the device's limits.
    if (textureFlags & kTexture64Pieces) {
        width = height = 64;
        return;
    }
    const D3DLimits& limits = GetD3DLimits();
    if (usePow2) {
        const bool table = !isEdge && !(textureFlags & kTexturePow2Pieces);
        // A size at or above the maximum is cut to it, and further pieces cover the rest.
        auto fit = [table](int size, int maximum) {
            if (size >= maximum)
                return maximum;
            return table ? SizeTable()[static_cast<std::size_t>(std::max(size, 0))] : RoundUpToPow2(size);
        };
        width = fit(width, limits.maxTextureWidth);
        height = fit(height, limits.maxTextureHeight);
    }
    width = std::max(width, limits.minTextureWidth);
    height = std::max(height, limits.minTextureHeight);
    // The shorter side is doubled until the ratio fits, which keeps a power of two: 1024 x 64 at a
    // ratio of 8 becomes 1024 x 128. The ratio must be at least 1 for the loops to end; 64-bit
    // products cannot overflow here.
    const std::int64_t ratio = limits.maxTextureAspectRatio;
    while (width > height * ratio)
        height *= 2;
    while (height > width * ratio)
        width *= 2;
}

// A format of 0 marks a set whose creation failed, so a matching change count is not enough.
bool TextureData::HoldsPixelsOf(const MemoryImage& image) const
{
    return mPixelFormat != 0 && mBitsChangedCount == image.GetChangeCount();
}

// Drops the surfaces but keeps the grid and piece sizes; a later CreateTextures sees the null
// pieces and makes them again.
void TextureData::ReleaseTextures()
{
    for (auto& piece : mTextures)
        piece.mTexture.reset();
    mPalette.reset();
    mTexMemSize = 0;
}

// Lays out the grid without creating surfaces. An image 300 x 200 with roomy limits and a minimum
// of 64 gets 256 x 256 pieces in two columns and one row, the right one 64 x 256 for the remaining
// 44 columns.
void TextureData::CreateTextureDimensions(MemoryImage* image)
{
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    int pieceWidth = w;
    int pieceHeight = h;
    GetBestTextureDimensions(pieceWidth, pieceHeight, false, true, mImageFlags);

    // A remainder of 0 means that the last column is a full piece. The right edge starts with the
    // full piece height, since its upper pieces span whole rows; the bottom edge does the same
    // with the width.
    int rightWidth = w % pieceWidth;
    int rightHeight = pieceHeight;
    if (rightWidth == 0)
        rightWidth = pieceWidth;
    else
        GetBestTextureDimensions(rightWidth, rightHeight, true, true, mImageFlags);
    int bottomWidth = pieceWidth;
    int bottomHeight = h % pieceHeight;
    if (bottomHeight == 0)
        bottomHeight = pieceHeight;
    else
        GetBestTextureDimensions(bottomWidth, bottomHeight, true, true, mImageFlags);
    int cornerWidth = rightWidth;
    int cornerHeight = bottomHeight;
    GetBestTextureDimensions(cornerWidth, cornerHeight, true, true, mImageFlags);

    mTexPieceWidth = pieceWidth;
    mTexPieceHeight = pieceHeight;
    // Rounded up, so a partial piece counts. An image without width or height gets no pieces, and
    // GetTexture then returns null.
    mTexPieceCols = (w + pieceWidth - 1) / pieceWidth;
    mTexPieceRows = (h + pieceHeight - 1) / pieceHeight;
    mTextures.assign(static_cast<std::size_t>(mTexPieceCols) * mTexPieceRows, TextureDataPiece(pieceWidth, pieceHeight));
    for (int row = 0; row < mTexPieceRows; ++row) {
        for (int col = 0; col < mTexPieceCols; ++col) {
            TextureDataPiece& piece = mTextures[static_cast<std::size_t>(row) * mTexPieceCols + col];
            const bool lastCol = col == mTexPieceCols - 1;
            const bool lastRow = row == mTexPieceRows - 1;
            // The corner is tested first because it is also in the last row and column; the one
            // piece of an undivided image is a corner too.
            if (lastCol && lastRow) {
                piece.mWidth = cornerWidth;
                piece.mHeight = cornerHeight;
            } else if (lastRow) {
                piece.mWidth = bottomWidth;
                piece.mHeight = bottomHeight;
            } else if (lastCol) {
                piece.mWidth = rightWidth;
                piece.mHeight = rightHeight;
            }
        }
    }
    // The image's size in whole pieces: 300 over 256 gives 1.171875, 200 over 256 gives 0.78125.
    mMaxTotalU = static_cast<float>(w) / static_cast<float>(pieceWidth);
    mMaxTotalV = static_cast<float>(h) / static_cast<float>(pieceHeight);
}

void TextureData::CreateTextures(MemoryImage* image, platform::Direct3DDevice* device)
{
    image->DropSoftwareCaches();
    // Must come before ColourTextureKind, which chooses by mHasTrans and mHasAlpha.
    image->UpdateAlphaFlags();
    // A reference on purpose: clearing the palette bit below applies to the whole device.
    int& supported = GetD3DLimits().supportedFormats;
    const unsigned flags = image->mD3DFlags;
    int kind = ColourTextureKind(*image);
    std::shared_ptr<platform::Palette> palette;
    if (image->IsPalettized() && (supported & platform::texture_palette8)) {
        const auto entries = PaletteEntries(*image);
        device->create_palette(platform::palette_8bit | platform::palette_alpha, entries.data(), palette);
        if (palette)
            kind = platform::texture_palette8;
        else
            supported &= ~platform::texture_palette8;  // the image goes up in colour, as later ones will
    }
    bool create = false;
    // Compared with the values of the last upload, which are replaced at the end. If size, format
    // and flags are the same, the existing surfaces are kept and just refilled.
    if (mWidth != image->GetWidth() || mHeight != image->GetHeight() || mPixelFormat != kind || mImageFlags != flags) {
        ReleaseTextures();
        mPixelFormat = kind;
        mImageFlags = flags;
        CreateTextureDimensions(image);
        create = true;
    }
    // A new palette replaces the earlier one on every piece, kept ones too, so that pieces that
    // are only refilled show the image's colours as they are now.
    if (palette && !mPalette)
        mTexMemSize += platform::palette_size * 4;
    // The palette's bytes are counted only when there was none before. Leaving palettes changes
    // the format and so goes through ReleaseTextures, which sets the count back to 0.
    mPalette = palette;
    for (int row = 0; row < mTexPieceRows; ++row) {
        for (int col = 0; col < mTexPieceCols; ++col) {
            TextureDataPiece& piece = mTextures[static_cast<std::size_t>(row) * mTexPieceCols + col];
            if (create || !piece.mTexture) {
                device->set_texture(nullptr);
                piece.mTexture = device->create_texture(piece.mWidth, piece.mHeight, kind);
                if (!piece.mTexture) {
                    // Marks the set as unusable: HoldsPixelsOf says no, and the next
                    // CheckCreateTextures starts over, releasing the pieces made so far.
                    mPixelFormat = 0;
                    return;
                }
                mTexMemSize += piece.mWidth * piece.mHeight * platform::texture_bytes_per_texel(kind);
            }
            if (mPalette)
                piece.mTexture->set_palette(mPalette);
            // The origin advances by the grid's piece size, not by this piece's own size, which
            // can differ at the edges.
            CopyImageToTexture(*piece.mTexture, image, col * mTexPieceWidth, row * mTexPieceHeight, piece.mWidth, piece.mHeight, kind);
        }
    }
    mWidth = image->GetWidth();
    mHeight = image->GetHeight();
    mBitsChangedCount = image->GetChangeCount();
    mPixelFormat = kind;
}

// Opaque images take the 16-bit format without alpha unless their flags forbid it, at half the
// memory of 32 bits. A4R4G4B4 is used when asked for or when A8R8G8B8 is missing.
int TextureData::ColourTextureKind(const MemoryImage& image)
{
    const int supported = GetD3DLimits().supportedFormats;
    const unsigned flags = image.mD3DFlags;
    if (!(flags & kTextureNever565) && (supported & platform::texture_r5g6b5) && !image.mHasTrans && !image.mHasAlpha)
        return platform::texture_r5g6b5;
    if ((supported & platform::texture_a4r4g4b4) && ((flags & kTexturePrefer4444) || !(supported & platform::texture_a8r8g8b8)))
        return platform::texture_a4r4g4b4;
    return platform::texture_a8r8g8b8;
}

// Costs a few comparisons when nothing changed. Changed pixels or palette colours are noticed only
// through the image's change count, so whoever edits them must see that it moves.
void TextureData::CheckCreateTextures(MemoryImage* image, platform::Direct3DDevice* device)
{
    if (mPixelFormat == 0 || image->GetWidth() != mWidth || image->GetHeight() != mHeight || image->GetChangeCount() != mBitsChangedCount
        || image->mD3DFlags != mImageFlags)
        CreateTextures(image, device);
}

bool CopyImageToTexture(platform::Surface& texture, MemoryImage* image, int x, int y, int width, int height, int kind)
{
    platform::LockedArea area;
    if (CheckD3DError(texture.lock(nullptr, area), "Lock Texture"))
        return false;
    const int imageWidth = image->GetWidth();
    // The part of the piece that the image really covers: for a 64-wide piece at x = 256 of a
    // 300-wide image, 44 columns. If nothing is covered, the texture is locked and unlocked
    // unchanged.
    const int cw = std::min(width, imageWidth - x);
    const int ch = std::min(height, image->GetHeight() - y);
    const int bytes = texture.format().bytes_per_pixel();
    if (cw > 0 && ch > 0) {
        const bool palette = image->IsPalettized();
        const bool indices = palette && kind == platform::texture_palette8;
        const std::uint32_t* bits = palette ? nullptr : image->GetBits();
        // A row buffer is needed only when palette indices have to be turned into colours.
        std::vector<std::uint32_t> colours(palette && !indices ? static_cast<std::size_t>(cw) : 0);
        for (int row = 0; row < ch; ++row) {
            const std::size_t start = static_cast<std::size_t>(y + row) * imageWidth + x;
            std::uint8_t* out = area.bits + static_cast<std::ptrdiff_t>(row) * area.pitch;
            if (indices) {
                // Indices go up as they are; the palette set on the surface supplies the colours.
                std::copy_n(image->mPaletteIndices.get() + start, cw, out);
            } else {
                const std::uint32_t* source = bits + (palette ? 0 : start);
                if (palette) {
                    for (int col = 0; col < cw; ++col)
                        colours[static_cast<std::size_t>(col)] = image->mPaletteColors[image->mPaletteIndices[start + col]];
                    source = colours.data();
                }
                TexelRow(source, out, cw, kind, bytes);
            }
            if (cw < width)  // one extra column that filtering can sample
                std::copy_n(area.bits + static_cast<std::ptrdiff_t>(row) * area.pitch + static_cast<std::ptrdiff_t>(cw - 1) * bytes, bytes,
                            area.bits + static_cast<std::ptrdiff_t>(row) * area.pitch + static_cast<std::ptrdiff_t>(cw) * bytes);
        }
        // The last row is repeated below for the same reason. It follows the loop and copies the
        // full width, so the extra column's corner texel is included.
        if (ch < height)
            std::copy_n(area.bits + static_cast<std::ptrdiff_t>(ch - 1) * area.pitch, static_cast<std::size_t>(width) * bytes,
                        area.bits + static_cast<std::ptrdiff_t>(ch) * area.pitch);
    }
    return !CheckD3DError(texture.unlock(), "Texture Unlock");
}

// Returns the piece holding (x, y) and cuts width and height to what it can supply, so a larger
// area takes several calls. With 300 columns in pieces of 256 and 64, x = 200 and width 100 give
// width 56 and u from 0.78125 to 1; then x = 256 and width 44 give u from 0 to 0.6875.
std::shared_ptr<platform::Surface> TextureData::GetTexture(int x, int y, int& width, int& height, float& uLeft, float& vTop,
                                                           float& uRight, float& vBottom)
{
    // x and y must lie inside the image: the index is checked against the end of the grid, not
    // against the end of a row. On null from this check the outputs are untouched.
    const std::size_t index = static_cast<std::size_t>(y / mTexPieceHeight) * mTexPieceCols + x / mTexPieceWidth;
    if (index >= mTextures.size())
        return nullptr;
    const TextureDataPiece& piece = mTextures[index];
    const int tx = x % mTexPieceWidth;
    const int ty = y % mTexPieceHeight;
    const int right = std::min(tx + width, piece.mWidth);
    const int bottom = std::min(ty + height, piece.mHeight);
    width = right - tx;
    height = bottom - ty;
    // Divided by the piece's own size, as edge pieces can be smaller than the grid's step.
    uLeft = static_cast<float>(tx) / static_cast<float>(piece.mWidth);
    vTop = static_cast<float>(ty) / static_cast<float>(piece.mHeight);
    uRight = static_cast<float>(right) / static_cast<float>(piece.mWidth);
    vBottom = static_cast<float>(bottom) / static_cast<float>(piece.mHeight);
    return piece.mTexture;
}

}  // namespace Tulo
