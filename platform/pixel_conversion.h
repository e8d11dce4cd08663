#pragma once
// Converts native pixels of one format into another, giving exactly
// to.from_argb(from.to_argb(pixel)), with the per-channel shifts worked out once instead of per
// pixel. Rows of 16- and 32-bit pixels are converted by loops the compiler vectorises.

#include "platform/pixel_format.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

// One pixel of `bytes` (1 to 4) bytes, little-endian (the pixel loops' order, and the host's).
inline std::uint32_t load_pixel_bytes(const std::uint8_t* at, int bytes)
{
    std::uint32_t v = 0;
    std::memcpy(&v, at, static_cast<std::size_t>(bytes));
    return v;
}

inline void store_pixel_bytes(std::uint8_t* at, std::uint32_t v, int bytes)
{
    std::memcpy(at, &v, static_cast<std::size_t>(bytes));
}

class PixelConversion {
public:
    PixelConversion(const PixelFormat& from, const PixelFormat& to);

    [[nodiscard]] std::uint32_t operator()(std::uint32_t pixel) const;

    // count pixels, little-endian, src_bytes and dest_bytes (1 to 4) wide each; src and dest
    // do not overlap.
    void convert_row(const std::uint8_t* src, int src_bytes, std::uint8_t* dest, int dest_bytes, int count) const;

    // Moves the source field's top bits onto the destination field: (pixel >> right << left) & mask.
    struct Shift {
        int right = 0;
        int left = 0;
        std::uint32_t mask = 0;
    };
    static constexpr int max_shifts = 8;  // two per channel

private:
    // A channel widened by repeating its bits cannot be one shift: it is looked up by its value.
    struct Widened {
        int shift = 0;
        std::uint32_t bits_mask = 0;
        std::array<std::uint32_t, 256> table{};
    };

    PixelFormat m_from;
    PixelFormat m_to;
    bool m_exact_formulas = false;  // masks the shifts cannot follow: the per-pixel formulas
    bool m_888_to_565 = false;      // rows by a loop of its own
    bool m_in_place_32 = false;     // one shift moving nothing: 32-bit rows masked, by a loop of their own
    std::uint32_t m_constant = 0;   // what absent channels become (alpha 0xFF)
    void add_shift(int offset, std::uint32_t mask);

    std::array<Shift, max_shifts> m_shifts{};
    int m_shift_count = 0;
    std::array<Widened, 4> m_widened{};
    int m_widened_count = 0;
};

}  // namespace platform
