/*
 * Converts between a format's native pixels and 8-bit-per-channel ARGB, using the channel masks
 * alone. Position comes from a mask's lowest set bit and width from its number of set bits.
 */
#include "platform/pixel_format.h"

#include <bit>

namespace platform {

namespace {

// 8-bit value into the channel's bits.
std::uint32_t pack_channel(std::uint32_t value8, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // Narrow fields keep the value's top bits, so 0xFF in five bits is 31; wider ones get zeros
    // below, so in ten bits it is 0x3FC.
    const std::uint32_t value = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return (value << shift) & mask;
}

// The channel's bits widened to 8 bits; an absent channel reads as `absent`.
std::uint32_t unpack_channel(std::uint32_t pixel, std::uint32_t mask, std::uint32_t absent)
{
    if (mask == 0)
        return absent;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    std::uint32_t value = (pixel & mask) >> shift;
    if (bits >= 8)
        return value >> (bits - 8);
    std::uint32_t wide = 0;
    for (int filled = 0; filled < 8; filled += bits)  // bit replication: 0 -> 0, max -> 255
        wide = (wide << bits) | value;
    // The number of bits the loop produced, at least eight; the surplus is cut from the low end.
    // For five bits, 22 repeats to 726 in ten bits, and 726 >> 2 = 181.
    const int total = ((8 + bits - 1) / bits) * bits;
    return (wide >> (total - 8)) & 0xFF;
}

}  // namespace

std::uint32_t PixelFormat::from_argb(std::uint32_t argb) const
{
    return pack_channel(argb >> 24, alpha_mask) | pack_channel((argb >> 16) & 0xFF, red_mask)
           | pack_channel((argb >> 8) & 0xFF, green_mask) | pack_channel(argb & 0xFF, blue_mask);
}

std::uint32_t PixelFormat::to_argb(std::uint32_t pixel) const
{
    // Without an alpha mask the pixel reads as opaque; a missing colour reads as 0.
    return unpack_channel(pixel, alpha_mask, 0xFF) << 24 | unpack_channel(pixel, red_mask, 0) << 16
           | unpack_channel(pixel, green_mask, 0) << 8 | unpack_channel(pixel, blue_mask, 0);
}

}  // namespace platform
