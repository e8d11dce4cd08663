#pragma once
// The textures of one image: a grid of texture pieces within the device's size limits, each
// filled from the image's pixels in one of the texture formats. Rebuilt when the image's size,
// format or texture flags change; refilled (same textures) when only its pixels change. A
// palettised image becomes 8-bit textures of its indices that share one palette of its colours.

#include "framework/image/rect.h"
#include "platform/display_3d_device.h"

#include <memory>
#include <vector>

namespace Tulo {


class MemoryImage;
struct TriVertex;
class Matrix3;

// One texture of the grid and its size in texels; only the grid makes and fills it.
class TextureDataPiece {
public:
    TextureDataPiece(int width, int height) : mWidth(width), mHeight(height) {}
    // Null until the grid's textures are made, and after they are released.
    [[nodiscard]] const std::shared_ptr<platform::Surface>& Texture() const { return mTexture; }
    [[nodiscard]] int GetWidth() const { return mWidth; }
    [[nodiscard]] int GetHeight() const { return mHeight; }

private:
    friend class TextureData;
    std::shared_ptr<platform::Surface> mTexture;
    int mWidth = 0;
    int mHeight = 0;
};

// Texture flags of an image (MemoryImage::mD3DFlags).
enum TextureFlags : unsigned {
    kTexturePow2Pieces = 1,    // every piece a power of two instead of the size table's choice
    kTexture64Pieces = 2,      // pieces of exactly 64 x 64
    kTexturePrefer4444 = 4,    // A4R4G4B4 before A8R8G8B8
    kTextureNever565 = 8,      // no R5G6B5 even for opaque images
};

class TextureData {
public:
    ~TextureData() { ReleaseTextures(); }

    void ReleaseTextures();
    void CreateTextureDimensions(MemoryImage* image);
    void CreateTextures(MemoryImage* image, platform::Direct3DDevice* device);
    void CheckCreateTextures(MemoryImage* image, platform::Direct3DDevice* device);
    // The texel format (a platform::TextureFormatKind) the pieces of an image that is not
    // palettised are made in, its alpha flags as they stand.
    [[nodiscard]] static int ColourTextureKind(const MemoryImage& image);
    // The piece holding image point (x, y); width and height are cut to the piece's edge and the
    // texture coordinates of the part returned.
    std::shared_ptr<platform::Surface> GetTexture(int x, int y, int& width, int& height, float& uLeft, float& vTop, float& uRight,
                                                  float& vBottom);

    // One texture piece of a source rectangle: its offset from the rectangle's corner, its size
    // and its texture corners.
    struct TexturePiece {
        std::shared_ptr<platform::Surface> texture;
        float x = 0, y = 0, width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    template <class DrawPiece>
    void ForEachPiece(const Rect& srcRect, DrawPiece draw);

    // Drawing through the pieces (colour packed ARGB).
    void Blt(platform::Direct3DDevice* device, float x, float y, const Rect& srcRect, std::uint32_t colour);
    void BltTransformed(platform::Direct3DDevice* device, const Matrix3& transform, const Rect& srcRect, std::uint32_t colour,
                        const Rect* clip, float x, float y, bool centre);
    void BltTriangles(platform::Direct3DDevice* device, const TriVertex (*triangles)[3], int count, std::uint32_t colour, float tx,
                      float ty);

    // The texture format the pieces were made in (a platform::TextureFormatKind); 0: no usable
    // textures.
    [[nodiscard]] int PixelFormat() const { return mPixelFormat; }
    // Whether the textures hold the image's pixels as they are now.
    [[nodiscard]] bool HoldsPixelsOf(const MemoryImage& image) const;
    // Bytes of texture memory the pieces and the palette take.
    [[nodiscard]] int TextureMemory() const { return mTexMemSize; }
    // The 8-bit kind's palette, attached to every piece; null for the other kinds.
    [[nodiscard]] const std::shared_ptr<platform::Palette>& Palette() const { return mPalette; }
    // The grid: PieceColumns() x PieceRows() pieces, row by row, each PieceWidth() x
    // PieceHeight() pixels of the image apart (the last column and row may be smaller).
    [[nodiscard]] const std::vector<TextureDataPiece>& Pieces() const { return mTextures; }
    [[nodiscard]] int PieceColumns() const { return mTexPieceCols; }
    [[nodiscard]] int PieceRows() const { return mTexPieceRows; }
    [[nodiscard]] int PieceWidth() const { return mTexPieceWidth; }
    [[nodiscard]] int PieceHeight() const { return mTexPieceHeight; }
    // How many pieces' widths the image spans (the texture coordinate of its right edge).
    [[nodiscard]] float MaxTotalU() const { return mMaxTotalU; }

private:
    std::vector<TextureDataPiece> mTextures;
    std::shared_ptr<platform::Palette> mPalette;
    int mWidth = 0;  // the image's size the pieces were made for
    int mHeight = 0;
    int mTexPieceCols = 0;
    int mTexPieceRows = 0;
    int mTexPieceWidth = 64;
    int mTexPieceHeight = 64;
    std::uint32_t mBitsChangedCount = 0;
    int mTexMemSize = 0;
    float mMaxTotalU = 0.0f;
    float mMaxTotalV = 0.0f;
    int mPixelFormat = 0;
    unsigned mImageFlags = 0;
};

// Piece dimensions for the device's limits (see the texture flags).
void GetBestTextureDimensions(int& width, int& height, bool isEdge, bool usePow2, unsigned textureFlags);
// The smallest power of two >= value; 1 for values <= 1.
[[nodiscard]] int RoundUpToPow2(int value);
// Fills the whole texture from the image at (x, y), repeating the last column and row when the
// image ends inside the piece. False when the texture could not be locked.
bool CopyImageToTexture(platform::Surface& texture, MemoryImage* image, int x, int y, int width, int height, int kind);

}  // namespace Tulo
