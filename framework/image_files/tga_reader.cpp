// TGA: 32-bit true-colour images, stored plainly or run-length encoded. The image-ID field and
// any colour map are skipped, and the origin bits decide the row and column order.

#include "framework/image_files/reader_support.h"

#include <algorithm>
#include <cstring>

namespace ImageLib {

namespace {

constexpr int kHeaderSize = 18;
constexpr int kTrueColor = 2;
constexpr int kTrueColorRle = 10;
// When this bit is clear, the first stored row is the bottom one.
constexpr std::uint8_t kTopOrigin = 0x20;
constexpr std::uint8_t kRightToLeft = 0x10;

// Builds the value by shifts, so the result does not depend on the machine's byte order: the bytes
// 30 20 10 FF become 0xFF102030.
std::uint32_t Pixel(const std::uint8_t* bgra)
{
    return static_cast<std::uint32_t>(bgra[0]) | (static_cast<std::uint32_t>(bgra[1]) << 8) |
           (static_cast<std::uint32_t>(bgra[2]) << 16) | (static_cast<std::uint32_t>(bgra[3]) << 24);
}

bool ReadPlain(ByteSource& source, Image& image)
{
    std::uint8_t bytes[4];
    for (std::size_t i = 0; i < image.PixelCount(); ++i) {
        if (!source.ReadExact(bytes, 4))
            return false;
        image.bits[i] = Pixel(bytes);
    }
    return true;
}

// Packets may run on from one row into the next.
bool ReadRunLengths(ByteSource& source, Image& image)
{
    const std::size_t count = image.PixelCount();
    // Counts pixels over the whole image, not within a row.
    std::size_t i = 0;
    std::uint8_t bytes[4];
    while (i < count) {
        // Kept as an int so that a negative result, the end of the input, stays distinct from a
        // header byte of 0xFF.
        const int header = source.ReadByte();
        if (header < 0)
            return false;
        // The low seven bits hold the length less one, so 0x83 and 0x03 both mean 4 pixels. The
        // cap stops a last packet that claims too much from writing past the image; with 2 pixels
        // left, n is 2.
        const std::size_t n = std::min<std::size_t>((header & 0x7F) + 1, count - i);
        // The top bit marks a run, one stored pixel repeated n times; without it, n separate
        // pixels follow.
        if (header & 0x80) {
            if (!source.ReadExact(bytes, 4))
                return false;
            std::fill_n(image.bits.get() + i, n, Pixel(bytes));
            i += n;
        } else {
            for (std::size_t k = 0; k < n; ++k, ++i) {
                if (!source.ReadExact(bytes, 4))
                    return false;
                image.bits[i] = Pixel(bytes);
            }
        }
    }
    return true;
}

}  // namespace

// Returns null with the reason set on each failure. The format checks come first, then the
// skipping, since the size check relies on the bytes left where the pixels begin.
std::unique_ptr<Image> DecodeTgaFrom(ByteSource& source, std::string& reason)
{
    std::uint8_t header[kHeaderSize];
    if (!source.ReadExact(header, kHeaderSize)) {
        reason = "the TGA header is cut short";
        return nullptr;
    }
    const int idLength = header[0];
    const int colorMapType = header[1];
    const int imageType = header[2];
    const int colorMapLength = ReadU16LE(header + 5);
    const int colorMapEntryBits = header[7];
    const int width = ReadU16LE(header + 12);
    const int height = ReadU16LE(header + 14);
    const int depth = header[16];
    const std::uint8_t descriptor = header[17];
    if (depth != 32) {
        reason = "TGA pixel depth " + std::to_string(depth) + " (only 32-bit images are read)";
        return nullptr;
    }
    if (imageType != kTrueColor && imageType != kTrueColorRle) {
        reason = "TGA image type " + std::to_string(imageType) + " (only true-colour images are read)";
        return nullptr;
    }
    // Entry sizes round up to whole bytes: 256 entries of 15 bits take 512 bytes. A map type other
    // than 1 adds nothing to skip.
    const std::uint64_t colorMapBytes = colorMapType == 1 ? std::uint64_t(colorMapLength) * ((colorMapEntryBits + 7) / 8) : 0;
    if (!source.Skip(idLength + colorMapBytes)) {
        reason = "the TGA file ends inside its image-ID field or colour map";
        return nullptr;
    }
    // A plain image needs 4 bytes a pixel; a run-length packet of 5 bytes gives at most 128.
    const bool runLengths = imageType == kTrueColorRle;
    // Done before the image is allocated, so the header's size alone cannot demand a large buffer.
    // The factor 26 is 128 / 5 = 25.6 rounded up: 100 bytes left allow 2600 run-length pixels, but
    // only 25 plain ones.
    if (!CheckClaimedSize(width, height, runLengths ? source.Remaining() : source.Remaining() / 4, runLengths ? 26 : 1,
                          reason))
        return nullptr;
    auto image = std::make_unique<Image>(width, height);
    // Pixels decoded before a short read are discarded with the image, so callers never get a
    // partial picture.
    if (!(runLengths ? ReadRunLengths(source, *image) : ReadPlain(source, *image))) {
        reason = "the TGA pixel data is cut short";
        return nullptr;
    }
    // Stopping at half the height keeps rows from being swapped back: with 5 rows, 0 and 4 then 1
    // and 3 trade places, and row 2 stays.
    if (!(descriptor & kTopOrigin)) {
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(image->Row(y), image->Row(y) + width, image->Row(height - 1 - y));
    }
    // Independent of the row flip, so an image stored from the bottom right gets both.
    if (descriptor & kRightToLeft) {
        for (int y = 0; y < height; ++y)
            std::reverse(image->Row(y), image->Row(y) + width);
    }
    return image;
}

}  // namespace ImageLib
