#pragma once
// What every image reader shares: the checks made before pixels are allocated, the way a
// named file is opened and its failure reported, and the decoders over a byte source.

#include "framework/image_files/byte_source.h"
#include "framework/image_files/image_lib.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ImageLib {

// No image is larger than this on either side or in pixels, whatever its file says.
inline constexpr std::int64_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;

// True when a width x height image may be allocated: both sides at least 1, within the limits
// above, and at most pixelsPerByte pixels for each byte the file still holds (the best the
// format's compression can do). Otherwise false with the reason in `reason`.
[[nodiscard]] bool CheckClaimedSize(std::int64_t width, std::int64_t height, std::uint64_t bytesLeft,
                                    std::uint64_t pixelsPerByte, std::string& reason);

// A little-endian 16-bit value, as the TGA and GIF headers store them.
[[nodiscard]] inline std::uint16_t ReadU16LE(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The decoders: an image, or null with the reason.
using Decoder = std::unique_ptr<Image> (*)(ByteSource& source, std::string& reason);
std::unique_ptr<Image> DecodeTgaFrom(ByteSource& source, std::string& reason);
std::unique_ptr<Image> DecodeGifFrom(ByteSource& source, std::string& reason);
std::unique_ptr<Image> DecodePngFrom(ByteSource& source, std::string& reason);
std::unique_ptr<Image> DecodeJpegFrom(ByteSource& source, std::string& reason);
std::unique_ptr<Image> DecodeJpeg2000From(ByteSource& source, std::string& reason);

// Runs a decoder over bytes in memory.
std::unique_ptr<Image> DecodeMemory(Decoder decoder, const std::uint8_t* data, std::size_t size, std::string* error);
// Opens the named file through the pack layer and decodes it. A file that cannot be opened
// gives null quietly (error: "cannot open"); a damaged one is logged with its name.
std::unique_ptr<Image> ReadNamed(Decoder decoder, const std::string& name, std::string* error);

}  // namespace ImageLib
