#pragma once
// Image files in and out: every reader turns a file into one plain record of 32-bit pixels,
// and the writers store such a record as PNG or JPEG. Reads go through the process's pack
// layer, so images may lie inside pack files. A reader that finds its file damaged gives null
// and an error naming the file (logged, and handed to the caller when asked for); a missing
// file gives null quietly, since LoadImage tries several names.

#include <cstdint>
#include <memory>
#include <string>

namespace ImageLib {

// Pixels row by row from the top, no padding; each pixel 0xAARRGGBB (bytes B, G, R, A in
// memory). Alpha 0xFF is opaque.
class Image {
public:
    Image() = default;
    // width x height transparent black pixels; the caller has checked the size.
    Image(int width, int height);
    Image(Image&&) = default;
    Image& operator=(Image&&) = default;
    virtual ~Image() = default;

    [[nodiscard]] std::uint32_t* Row(int y) { return bits.get() + static_cast<std::size_t>(y) * width; }
    [[nodiscard]] std::size_t PixelCount() const { return static_cast<std::size_t>(width) * height; }

    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint32_t[]> bits;
};

// Picks the reader by the extension (".tga", ".jpg", ".gif", ".png", ".j2k", ".jp2", any
// case); a name without one tries those six in that order. With lookForAlpha, an alpha
// companion ("dir/_name.ext", else "dir/name_") gives the alpha channel from its blue byte;
// a companion alone gives alphaOnlyColor (0xRRGGBB) with that alpha. Null when nothing loads.
[[nodiscard]] std::unique_ptr<Image> LoadImage(const std::string& name, bool lookForAlpha,
                                               std::uint32_t alphaOnlyColor = 0xFFFFFF);

// One reader each. error, when given, receives why the file gave no image (naming it).
[[nodiscard]] std::unique_ptr<Image> ReadTga(const std::string& name, std::string* error = nullptr);
[[nodiscard]] std::unique_ptr<Image> ReadJpeg(const std::string& name, std::string* error = nullptr);
[[nodiscard]] std::unique_ptr<Image> ReadGif(const std::string& name, std::string* error = nullptr);
[[nodiscard]] std::unique_ptr<Image> ReadPng(const std::string& name, std::string* error = nullptr);
[[nodiscard]] std::unique_ptr<Image> ReadJpeg2000(const std::string& name, std::string* error = nullptr);

// The same readers over bytes in memory (tests, fuzzing, data already read). error receives
// the reason alone.
[[nodiscard]] std::unique_ptr<Image> DecodeTga(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
[[nodiscard]] std::unique_ptr<Image> DecodeJpeg(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
[[nodiscard]] std::unique_ptr<Image> DecodeGif(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
[[nodiscard]] std::unique_ptr<Image> DecodePng(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
[[nodiscard]] std::unique_ptr<Image> DecodeJpeg2000(const std::uint8_t* data, std::size_t size,
                                                    std::string* error = nullptr);

// Writers: a temporary file beside the target, renamed over it once complete, so a failed
// write leaves the old file (or none). False when the file cannot be written.
[[nodiscard]] bool SavePng(const std::string& name, const Image& image);
// quality 0 to 100; alpha is dropped.
[[nodiscard]] bool SaveJpeg(const std::string& name, const Image& image, int quality);
// The encoded bytes alone (empty on failure).
[[nodiscard]] std::string EncodePng(const Image& image);
[[nodiscard]] std::string EncodeJpeg(const Image& image, int quality);

// The JPEG 2000 codec is linked in; these switch its use on and off (on at start). While it is
// off, ReadJpeg2000 gives null without touching the file.
void LoadJpeg2000Codec();
void FreeJpeg2000Codec();

}  // namespace ImageLib
