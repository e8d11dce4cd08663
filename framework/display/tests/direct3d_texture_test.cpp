/*
 * Checks how an image in memory becomes Direct3D textures and comes back: the size of the pieces
 * it is cut into, the texel format, the palette the pieces share, and when textures are kept,
 * refilled or rebuilt. The usual path is Start, which sets the device's capabilities and
 * initialises the display, then filling an image, then CreateImageTexture, after which the pieces
 * are read texel by texel. A recording device counts the textures and palettes created. Reading
 * back goes through RecoverBits with the image's own pixels cleared first, so that they cannot
 * answer in the textures' place.
 */
#include "framework/display/direct3d_interface.h"
#include "framework/display/direct3d_texture_data.h"
#include "framework/image/memory_image.h"
#include "framework/testing/display_test_fixture.h"
#include "framework/testing/display_access.h"
#include "framework/testing/recording_3d_device.h"

#include <gtest/gtest.h>

#include <memory>

#include <vector>

namespace {

using Tulo::DDInterface;

struct Direct3DTextures : Tulo::testing::DisplayFixture {
    // display3D is given the address of recorder, so recorder must stay declared above it: members
    // are built in order of declaration and destroyed in reverse, which ends the interface before
    // the device it points to.
    Tulo::testing::Recording3DDevice recorder;
    DDInterface display3D{&app.AsDisplayHost(), &device, &recorder};

    // The capabilities and the 3D switch are set before Init so that Init meets them. A test may
    // call this again to bring the interface up with other capabilities. A failed ASSERT in a
    // helper returns from the helper alone, so the calling test carries on.
    void Start(const platform::Direct3DCaps& caps = {})
    {
        recorder.inner.set_caps(caps);
        display3D.SetUse3D(true);
        ASSERT_EQ(display3D.Init(window, true), DDInterface::RESULT_OK) << display3D.ErrorText();
    }
    Tulo::D3DInterface& D3D() { return *display3D.Direct3D(); }

    static void Fill(Tulo::MemoryImage& image, int width, int height, std::uint32_t argb)
    {
        // Widening the first factor makes the whole product a size_t, so a large size does not
        // overflow int.
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * height, argb);
        image.AssignBits(bits.data(), width, height, true);
    }

    // A palettised image of the colours in turn along every row.
    static std::vector<std::uint32_t> Palettised(Tulo::MemoryImage& image, int width, int height, const std::vector<std::uint32_t>& colours)
    {
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * height);
        // The column is reduced first, so each row starts again at the first colour: at width 300
        // with four colours, column 299 takes colours[3] in row 0 and in row 99 alike.
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = colours[(i % static_cast<std::size_t>(width)) % colours.size()];
        image.AssignBits(bits.data(), width, height, true);
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_TRUE(image.Palletize());
        return bits;
    }

    // The pixels the textures give back once the image has only them (as after a purge).
    std::vector<std::uint32_t> Recovered(Tulo::MemoryImage& image)
    {
        // Pixels, indices and colours all go, so what GetBits returns afterwards has to stem from
        // the textures. A failed recovery gives an empty vector, which fails the caller's
        // comparison with any non-empty expectation.
        image.mBits.reset();
        image.mPaletteIndices.reset();
        image.mPaletteColors.reset();
        if (!D3D().RecoverBits(&image))
            return {};
        const std::uint32_t* bits = image.GetBits();
        return {bits, bits + static_cast<std::size_t>(image.GetWidth()) * image.GetHeight()};
    }
};

TEST_F(Direct3DTextures, PieceSizesFollowTheTableAndLimits)
{
    Start();
    struct Case {
        int width;
        int height;
        bool isEdge;
        unsigned flags;
        int expectedWidth;
        int expectedHeight;
    };
    // The same 300x100 image appears with different flags to show that they change the choice: 256
    // wide by default, with a further piece for the rest, 512 when rounded up under
    // kTexturePow2Pieces, and 64x64 under kTexture64Pieces. Width 5000 is held to 2048.
    const Case cases[] = {
        {100, 100, false, 0, 128, 128},
        {300, 100, false, 0, 256, 128},   // 300 mod 256 = 44 < 64
        {44, 100, true, 0, 64, 128},      // an edge piece: next power of two
        {300, 100, false, Tulo::kTexturePow2Pieces, 512, 128},
        {300, 100, false, Tulo::kTexture64Pieces, 64, 64},
        {5000, 3, false, 0, 2048, 4},
        {1500, 8, false, 0, 64, 8},  // remainders by 1024 .. 128 are neither small nor powers of two; by 64 it is 28
    };
    for (const auto& c : cases) {
        // GetBestTextureDimensions takes the image size in w and h and overwrites both with the
        // piece size, hence the copies.
        int w = c.width;
        int h = c.height;
        Tulo::GetBestTextureDimensions(w, h, c.isEdge, true, c.flags);
        EXPECT_EQ(w, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.expectedHeight) << c.width << "x" << c.height;
    }
}

TEST_F(Direct3DTextures, DeviceLimitsAreNormalised)
{
    // Zeros from the device must not reach the size arithmetic: they are replaced by 64, and the
    // reported ratio of 8 comes down to 1 with them.
    Start({.min_texture_width = 0, .min_texture_height = 0, .max_texture_width = 0, .max_texture_height = 0, .max_texture_aspect_ratio = 8});
    const auto& limits = Tulo::GetD3DLimits();
    EXPECT_EQ(limits.maxTextureWidth, 64);
    EXPECT_EQ(limits.minTextureHeight, 64);
    EXPECT_EQ(limits.maxTextureAspectRatio, 1);

    // A reported 4096 is cut to 2048. A ratio of 1 allows only squares, so a height of 32 doubles
    // four times, through 64, 128 and 256, to 512.
    Start({.max_texture_width = 4096, .max_texture_height = 4096, .max_texture_aspect_ratio = 1});
    EXPECT_EQ(Tulo::GetD3DLimits().maxTextureWidth, 2048);
    int w = 512;
    int h = 32;
    Tulo::GetBestTextureDimensions(w, h, false, true, 0);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);  // the smaller side doubles until the piece is square
}

TEST_F(Direct3DTextures, ImageBecomesAGridOfPieces)
{
    Start();
    Tulo::MemoryImage image(nullptr);
    // At 256 per piece, 300 columns need two pieces, and the second has 300 - 256 = 44 columns
    // left, which fit a texture 64 wide. The alpha of 0x80 is what leads to the format with eight
    // bits of alpha.
    Fill(image, 300, 100, 0x80FF0000);
    ASSERT_TRUE(D3D().CreateImageTexture(&image));
    const Tulo::TextureData& data = *image.mTexture;
    EXPECT_EQ(data.PieceColumns(), 2);
    EXPECT_EQ(data.PieceRows(), 1);
    EXPECT_EQ(data.Pieces()[0].GetWidth(), 256);
    EXPECT_EQ(data.Pieces()[1].GetWidth(), 64);
    EXPECT_EQ(data.Pieces()[1].GetHeight(), 128);
    EXPECT_FLOAT_EQ(data.MaxTotalU(), 300.0f / 256.0f);
    EXPECT_EQ(data.PixelFormat(), platform::texture_a8r8g8b8);
    EXPECT_EQ(data.TextureMemory(), (256 * 128 + 64 * 128) * 4);
    // The last image column and row repeat into the piece's spare texels.
    const auto& edge = *data.Pieces()[1].Texture();
    // Image column 299 lands at 299 - 256 = 43 in the second piece, so column 44 is the first
    // spare one and holds the copy; row 100 is likewise the first spare row. Only one is repeated:
    // column 45 stays 0.
    EXPECT_EQ(edge.argb(44, 0), 0x80FF0000u);
    EXPECT_EQ(edge.argb(43, 100), 0x80FF0000u);
    EXPECT_EQ(edge.argb(45, 0), 0u);
    EXPECT_TRUE(Tulo::testing::DisplayAccess::HoldsTextures(D3D(), &image));
    // Releasing has two effects that must go together: the image loses its texture data, and the
    // interface drops the image from its set.
    display3D.ReleaseImageTextures(&image);
    EXPECT_EQ(image.mTexture, nullptr);
    EXPECT_FALSE(Tulo::testing::DisplayAccess::HoldsTextures(D3D(), &image));
}

TEST_F(Direct3DTextures, ThePiecesFollowTheImageAsItsSizeChanges)
{
    // One image resized in turn: each time the grid covers it exactly, every piece's texture has
    // the piece's size and the memory counted is what the textures take.
    Start({.max_texture_width = 256, .max_texture_height = 256, .max_texture_aspect_ratio = 8});
    Tulo::MemoryImage image(nullptr);
    // 513 is one pixel more than two pieces of 256, and 1x700 is a single column, where a grid off
    // by one would show. The first size comes back last, after the image has had other grids.
    const struct { int width, height; } sizes[] = {{300, 100}, {64, 64}, {513, 20}, {1, 700}, {256, 256}, {300, 100}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Fill(image, size.width, size.height, 0xFF204080);
        ASSERT_TRUE(D3D().CreateImageTexture(&image));
        const Tulo::TextureData& data = *image.mTexture;
        EXPECT_TRUE(data.HoldsPixelsOf(image));
        const int cols = data.PieceColumns();
        const int rows = data.PieceRows();
        ASSERT_EQ(data.Pieces().size(), static_cast<std::size_t>(cols) * rows);
        // The two bounds together pin the count to the size divided by the piece, rounded up: with
        // pieces 256 wide, 300 columns need exactly 2, since 512 >= 300 and 256 < 300.
        EXPECT_GE(cols * data.PieceWidth(), size.width);
        EXPECT_LT((cols - 1) * data.PieceWidth(), size.width);
        EXPECT_GE(rows * data.PieceHeight(), size.height);
        EXPECT_LT((rows - 1) * data.PieceHeight(), size.height);
        int bytes = 0;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                // Pieces are stored row by row, so the index is row * cols + col.
                const Tulo::TextureDataPiece& piece = data.Pieces()[static_cast<std::size_t>(row) * cols + col];
                ASSERT_NE(piece.Texture(), nullptr);
                EXPECT_EQ(piece.Texture()->width(), piece.GetWidth());
                EXPECT_EQ(piece.Texture()->height(), piece.GetHeight());
                // A piece at the right or bottom edge may be smaller than the grid step but must
                // still cover what is left there, such as 300 - 256 = 44 columns.
                EXPECT_GE(piece.GetWidth(), std::min(data.PieceWidth(), size.width - col * data.PieceWidth()));
                EXPECT_GE(piece.GetHeight(), std::min(data.PieceHeight(), size.height - row * data.PieceHeight()));
                bytes += piece.GetWidth() * piece.GetHeight() * 4;
            }
        }
        EXPECT_EQ(data.TextureMemory(), bytes);
        EXPECT_EQ(Recovered(image), std::vector<std::uint32_t>(static_cast<std::size_t>(size.width) * size.height, 0xFF204080));
    }
    image.MarkBitsChanged();
    EXPECT_FALSE(image.mTexture->HoldsPixelsOf(image)) << "changed pixels need the textures filled again";
}

TEST_F(Direct3DTextures, AnImageWithoutApplicationLeavesTheSetWhenItGoes)
{
    // Left in the set, the interface would free the gone image's textures again when it closes.
    Start();
    auto image = std::make_unique<Tulo::MemoryImage>(nullptr);
    Fill(*image, 8, 8, 0xFF00FF00);
    ASSERT_TRUE(D3D().CreateImageTexture(image.get()));
    // Once the image is destroyed this address can only serve as a key to look up in the set; it
    // must not be read through.
    const Tulo::MemoryImage* gone = image.get();
    image.reset();
    EXPECT_FALSE(Tulo::testing::DisplayAccess::HoldsTextures(D3D(), gone));
}

TEST_F(Direct3DTextures, FormatFollowsAlphaAndFlags)
{
    Start();
    struct Case {
        std::uint32_t pixel;
        unsigned flags;
        int kind;
        std::uint32_t texel;
    };
    // In 565 the pixel 0xFF8040C0 keeps 0x80 >> 3 = 16, 0x40 >> 2 = 16 and 0xC0 >> 3 = 24, packed
    // as 0x8000 + 0x200 + 0x18 = 0x8218. In 4444 each channel keeps its high digit, giving 0xF84C.
    const Case cases[] = {
        {0xFF8040C0, 0, platform::texture_r5g6b5, 0x8218},
        {0xFF8040C0, Tulo::kTextureNever565, platform::texture_a8r8g8b8, 0xFF8040C0},
        {0xFF8040C0, Tulo::kTextureNever565 | Tulo::kTexturePrefer4444, platform::texture_a4r4g4b4, 0xF84C},
        {0x808040C0, 0, platform::texture_a8r8g8b8, 0x808040C0},
    };
    for (const auto& c : cases) {
        Tulo::MemoryImage image(nullptr);
        Fill(image, 4, 4, c.pixel);
        image.mD3DFlags = c.flags;
        ASSERT_TRUE(D3D().CreateImageTexture(&image));
        EXPECT_EQ(image.mTexture->PixelFormat(), c.kind) << std::hex << c.pixel << " " << c.flags;
        EXPECT_EQ(image.mTexture->Pieces()[0].Texture()->pixel(1, 1), c.texel) << std::hex << c.pixel << " " << c.flags;
        // Back from the texture into the image's bits.
        std::fill_n(image.GetBits(), 16, 0u);
        ASSERT_TRUE(D3D().RecoverBits(&image));
        // Index 5 is pixel (1, 1) of an image 4 wide, the same one read from the texture above.
        const std::uint32_t back = image.GetBits()[5];
        // Four bits per channel lose at most 15 of 255, so that is the tolerance for all formats.
        // Alpha is not compared.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>(back >> shift & 0xFF), static_cast<int>(c.pixel >> shift & 0xFF), 15) << shift;
        D3D().RemoveImage(&image);
    }
}

TEST_F(Direct3DTextures, PalettisedImageBecomesIndexTexturesSharingOnePalette)
{
    Start();
    Tulo::MemoryImage image(nullptr);
    const auto pixels = Palettised(image, 300, 100, {0x80FF0000, 0xFF00FF00, 0x00000000, 0xFF102030});
    ASSERT_TRUE(D3D().CreateImageTexture(&image));
    const Tulo::TextureData& data = *image.mTexture;
    EXPECT_EQ(data.PixelFormat(), platform::texture_palette8);
    EXPECT_EQ(recorder.palettesCreated, 1);
    ASSERT_TRUE(data.Palette());
    // Index textures take one byte per texel, 32768 + 8192, and the palette adds 256 entries of 4
    // bytes. It is counted once, although both pieces use it.
    EXPECT_EQ(data.TextureMemory(), 256 * 128 + 64 * 128 + 1024);
    for (const auto& piece : data.Pieces())
        EXPECT_EQ(piece.Texture()->palette(), data.Palette());
    // The texels are the image's indices; through the palette they give its colours, alpha too.
    const auto& first = *data.Pieces()[0].Texture();
    const auto& edge = *data.Pieces()[1].Texture();
    EXPECT_EQ(first.pixel(1, 0), image.mPaletteIndices[1]);
    for (int x : {0, 1, 2, 3})
        EXPECT_EQ(first.argb(x, 5), pixels[static_cast<std::size_t>(x)]) << x;
    // All rows are alike, so pixels[299], the last pixel of row 0, also stands for row 99.
    EXPECT_EQ(edge.argb(43, 99), pixels[299]);
    EXPECT_EQ(edge.pixel(44, 0), edge.pixel(43, 0)) << "the spare column repeats the last one";
    EXPECT_EQ(Recovered(image), pixels);
    D3D().RemoveImage(&image);
}

TEST_F(Direct3DTextures, PalettisedImageWithoutPaletteTexturesGoesUpInColour)
{
    // Exact also means that 565 must come back widened with zero bits: a blue of 31 has to return
    // as 31 << 3 = 0xF8, not as 0xFF, for the recovered pixels to match.
    const std::vector<std::uint32_t> colours{0xFF0000F8, 0xFF00FC00, 0xFFF80000};  // exact in 565 too
    const auto allFormats = platform::Direct3DCaps{}.texture_formats;
    struct Case {
        const char* name;
        int formats;
        bool alphaPalette;
        bool failPalettes;
        unsigned flags;
        int kind;
    };
    const Case cases[] = {
        {"device has them", allFormats, true, false, Tulo::kTextureNever565, platform::texture_palette8},
        {"no alpha in palettes", allFormats, false, false, Tulo::kTextureNever565, platform::texture_a8r8g8b8},
        {"no 8-bit format", allFormats & ~platform::texture_palette8, true, false, 0, platform::texture_r5g6b5},
        {"palette refused", allFormats, true, true, Tulo::kTextureNever565, platform::texture_a8r8g8b8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Direct3DCaps caps;
        caps.texture_formats = c.formats;
        caps.alpha_palette = c.alphaPalette;
        // Set before Start, so that it already holds during Init as well as when the textures are
        // made.
        recorder.failPalettes = c.failPalettes;
        Start(caps);
        Tulo::MemoryImage image(nullptr);
        image.mD3DFlags = c.flags;
        const auto pixels = Palettised(image, 6, 2, colours);
        ASSERT_TRUE(D3D().CreateImageTexture(&image));
        EXPECT_EQ(image.mTexture->PixelFormat(), c.kind);
        EXPECT_EQ(image.mTexture->Palette() != nullptr, c.kind == platform::texture_palette8);
        // Failing once is enough: later images do not ask for a palette again.
        EXPECT_EQ((Tulo::GetD3DLimits().supportedFormats & platform::texture_palette8) != 0, c.kind == platform::texture_palette8);
        EXPECT_EQ(Recovered(image), pixels);
        D3D().RemoveImage(&image);
    }
    recorder.failPalettes = false;
}

// A palettised image whose colours change keeps its textures; the ones it keeps must show the
// new colours, not the palette they were made with.
TEST_F(Direct3DTextures, NewColoursReachTheKeptTextures)
{
    Start();
    Tulo::MemoryImage image(nullptr);
    Palettised(image, 300, 4, {0xFF000000, 0xFFFFFFFF});
    ASSERT_TRUE(D3D().CreateImageTexture(&image));
    const int created = recorder.texturesCreated;
    const int memory = image.mTexture->TextureMemory();
    // The index is looked up at column 1, which holds the second colour, so the test does not
    // depend on the order in which Palletize numbers the colours.
    const std::uint8_t white = image.mPaletteIndices[1];
    image.mPaletteColors[white] = 0x80FF8000;
    image.MarkBitsChanged();
    ASSERT_TRUE(D3D().CreateImageTexture(&image));
    EXPECT_EQ(recorder.texturesCreated, created);
    // A second palette is made while no texture is, and the memory stays equal because the new
    // palette replaces the old one instead of being added to it.
    EXPECT_EQ(recorder.palettesCreated, 2);
    EXPECT_EQ(image.mTexture->TextureMemory(), memory);
    // Each piece starts at an even image column, so with two alternating colours its column 1
    // shows the changed entry in both pieces.
    for (const auto& piece : image.mTexture->Pieces())
        EXPECT_EQ(piece.Texture()->argb(1, 0), 0x80FF8000u);
    D3D().RemoveImage(&image);
}

TEST_F(Direct3DTextures, ChangedPixelsRefillTheSameTextures)
{
    Start();
    Tulo::MemoryImage image(nullptr);
    Fill(image, 100, 100, 0xFF102030);
    ASSERT_TRUE(D3D().CreateImageTexture(&image));
    const int created = recorder.texturesCreated;
    const auto texture = image.mTexture->Pieces()[0].Texture();
    // Writing through GetBits does not by itself announce a change; MarkBitsChanged does, and it
    // makes the next CreateImageTexture fill the textures again.
    image.GetBits()[0] = 0xFFFFFFFF;
    image.MarkBitsChanged();
    ASSERT_TRUE(D3D().CreateImageTexture(&image));
    EXPECT_EQ(recorder.texturesCreated, created);
    EXPECT_EQ(image.mTexture->Pieces()[0].Texture(), texture);
    EXPECT_EQ(texture->argb(0, 0), 0xFFFFFFFFu);
    // 120x100 would still fit the 128x128 texture that 100x100 was given, yet a changed image size
    // is enough to create new textures.
    Fill(image, 120, 100, 0xFF102030);  // a new size rebuilds
    ASSERT_TRUE(D3D().CreateImageTexture(&image));
    EXPECT_GT(recorder.texturesCreated, created);
    D3D().RemoveImage(&image);
}

}  // namespace
