/*
 * Holds the steps shared by the image formats: allocating pixels, judging a claimed size before
 * that allocation, and running a decoder over memory or a named file. The public Decode and Read
 * functions only pair a format's decoder with DecodeMemory or ReadNamed. Decoders report failure
 * as a null image plus a reason, and these two pass the reason on through an error pointer that
 * may be null.
 */
#include "framework/image_files/reader_support.h"

#include "base/log/log.h"

namespace ImageLib {

// The trailing () zeroes the array, so pixels a decoder never reaches stay 0, transparent black.
// The cast comes first so that the product is not computed in int.
Image::Image(int width, int height)
    : width(width), height(height), bits(new std::uint32_t[static_cast<std::size_t>(width) * height]())
{
}

bool CheckClaimedSize(std::int64_t width, std::int64_t height, std::uint64_t bytesLeft, std::uint64_t pixelsPerByte,
                      std::string& reason)
{
    if (width < 1 || height < 1) {
        reason = "the image has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    // Both sides are positive here, so the casts keep their values, and two sides of 32 bits
    // cannot overflow the 64-bit product.
    const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (width > kMaxImageSide || height > kMaxImageSide || pixels > static_cast<std::uint64_t>(kMaxImagePixels)) {
        reason = "the image is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    // For 8000 x 8000 at 257 pixels per byte, 64000000 / 257 = 249027 bytes must be left. The
    // division rounds down, so an image of fewer than pixelsPerByte pixels always passes.
    // pixelsPerByte must not be 0.
    if (pixels / pixelsPerByte > bytesLeft) {
        reason = "the file is too short for a " + std::to_string(width) + " x " + std::to_string(height) + " image";
        return false;
    }
    return true;
}

std::unique_ptr<Image> DecodeMemory(Decoder decoder, const std::uint8_t* data, std::size_t size, std::string* error)
{
    MemorySource source(data, size);
    std::string reason;
    auto image = decoder(source, reason);
    if (!image && error)
        *error = reason;
    return image;
}

std::unique_ptr<Image> ReadNamed(Decoder decoder, const std::string& name, std::string* error)
{
    const auto source = PakSource::Open(name);
    if (!source) {
        if (error)
            *error = "cannot open \"" + name + "\"";
        return nullptr;
    }
    std::string reason;
    auto image = decoder(*source, reason);
    if (!image) {
        // Logged even when the caller passes no error pointer, so a damaged file leaves a trace
        // either way.
        const std::string message = "damaged image file \"" + name + "\": " + reason;
        kovra::error_log << message << std::endl;
        if (error)
            *error = message;
    }
    return image;
}

std::unique_ptr<Image> DecodeTga(const std::uint8_t* data, std::size_t size, std::string* error)
{
    return DecodeMemory(DecodeTgaFrom, data, size, error);
}
std::unique_ptr<Image> DecodeGif(const std::uint8_t* data, std::size_t size, std::string* error)
{
    return DecodeMemory(DecodeGifFrom, data, size, error);
}
std::unique_ptr<Image> DecodePng(const std::uint8_t* data, std::size_t size, std::string* error)
{
    return DecodeMemory(DecodePngFrom, data, size, error);
}
std::unique_ptr<Image> DecodeJpeg(const std::uint8_t* data, std::size_t size, std::string* error)
{
    return DecodeMemory(DecodeJpegFrom, data, size, error);
}
std::unique_ptr<Image> DecodeJpeg2000(const std::uint8_t* data, std::size_t size, std::string* error)
{
    return DecodeMemory(DecodeJpeg2000From, data, size, error);
}

std::unique_ptr<Image> ReadTga(const std::string& name, std::string* error)
{
    return ReadNamed(DecodeTgaFrom, name, error);
}
std::unique_ptr<Image> ReadGif(const std::string& name, std::string* error)
{
    return ReadNamed(DecodeGifFrom, name, error);
}
std::unique_ptr<Image> ReadPng(const std::string& name, std::string* error)
{
    return ReadNamed(DecodePngFrom, name, error);
}
std::unique_ptr<Image> ReadJpeg(const std::string& name, std::string* error)
{
    return ReadNamed(DecodeJpegFrom, name, error);
}

}  // namespace ImageLib
