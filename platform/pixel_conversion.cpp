/*
 * Turns pixels of one format into another by a plan worked out once in the constructor. For each
 * destination channel the plan holds a constant, one or two shifts, or a lookup table; masks with
 * gaps switch the whole conversion to the PixelFormat formulas. operator() applies the plan to one
 * pixel, while convert_row() picks the fastest loop that fits and falls back to operator(). All
 * routes must give the same result, so a change to one needs checking against the others.
 */
#include "platform/pixel_conversion.h"

#include "platform/vector_clones.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

// load_pixel_bytes and store_pixel_bytes copy 1 to 4 bytes at the start of a word; those are its
// low bytes only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "surface pixels are read as little-endian words");

namespace {

// True when the set bits form one unbroken run. 0x07E0 shifts down to 0x3F, and 0x3F & 0x40 is 0;
// a gap would leave a common bit. The mask must not be zero, as the shift would then be 32, which
// is undefined.
bool contiguous(std::uint32_t mask)
{
    const std::uint32_t field = mask >> std::countr_zero(mask);
    return (field & (field + 1)) == 0;
}


using Shifts = std::array<PixelConversion::Shift, PixelConversion::max_shifts>;

// N of the shifts (the ones past the conversion's own move nothing).
template <class From, class To, int N>
KOVRA_CLONE_INLINE void shift_row(const std::uint8_t* src, std::uint8_t* dest, int count, const Shifts& shifts, std::uint32_t constant)
{
    // A local copy, since writes through the byte pointer dest could otherwise alias the shifts
    // and force them to be reloaded for each pixel.
    std::array<PixelConversion::Shift, N> s;
    std::copy_n(shifts.begin(), N, s.begin());
    for (int i = 0; i < count; ++i) {
        From v;
        // memcpy because rows need not be aligned to the pixel size.
        std::memcpy(&v, src + static_cast<std::size_t>(i) * sizeof(From), sizeof(From));
        const std::uint32_t p = v;
        std::uint32_t out = constant;
        for (int k = 0; k < N; ++k)
            out |= (p >> s[k].right << s[k].left) & s[k].mask;
        const To o = static_cast<To>(out);
        std::memcpy(dest + static_cast<std::size_t>(i) * sizeof(To), &o, sizeof(To));
    }
}

// Turns the run-time count into a compile-time one, so that the inner loop has a fixed length.
// Counts without their own case round up (0 to 1, 5 to 6, 7 to 8); the extra entries have a zero
// mask and add nothing.
template <class From, class To>
KOVRA_CLONE_INLINE void shift_row_of(const std::uint8_t* src, std::uint8_t* dest, int count, const Shifts& shifts, int shift_count,
                                     std::uint32_t constant)
{
    switch (shift_count) {
    case 0:
    case 1:
        return shift_row<From, To, 1>(src, dest, count, shifts, constant);
    case 2:
        return shift_row<From, To, 2>(src, dest, count, shifts, constant);
    case 3:
        return shift_row<From, To, 3>(src, dest, count, shifts, constant);
    case 4:
        return shift_row<From, To, 4>(src, dest, count, shifts, constant);
    case 5:
    case 6:
        return shift_row<From, To, 6>(src, dest, count, shifts, constant);
    default:
        return shift_row<From, To, PixelConversion::max_shifts>(src, dest, count, shifts, constant);
    }
}

// The display's commonest conversion, 32-bit 8-8-8 to 5-6-5, with its shifts known.
KOVRA_VECTOR_CLONES
void rows_888_to_565(const std::uint8_t* __restrict src, std::uint8_t* __restrict dest, int count)
{
    for (int i = 0; i < count; ++i) {
        std::uint32_t p;
        std::memcpy(&p, src + static_cast<std::size_t>(i) * 4, 4);
        // Each channel keeps its top bits: 0x00FF8040 gives 0xF800 | 0x0400 | 0x0008 = 0xFC08.
        const auto o = static_cast<std::uint16_t>((p >> 8 & 0xF800u) | (p >> 5 & 0x07E0u) | (p >> 3 & 0x001Fu));
        std::memcpy(dest + static_cast<std::size_t>(i) * 2, &o, 2);
    }
}

// 32-bit rows whose channels stay where they are (an alpha channel added or dropped, as a present
// reads the frame): a mask and the constant, at the speed of a copy.
KOVRA_VECTOR_CLONES
void rows_32_in_place(const std::uint8_t* __restrict src, std::uint8_t* __restrict dest, int count, std::uint32_t mask,
                      std::uint32_t constant)
{
    for (int i = 0; i < count; ++i) {
        std::uint32_t p;
        std::memcpy(&p, src + static_cast<std::size_t>(i) * 4, 4);
        const std::uint32_t o = (p & mask) | constant;
        std::memcpy(dest + static_cast<std::size_t>(i) * 4, &o, 4);
    }
}

// Rows of 16- and 32-bit pixels whose channels all move by shifts; false for other widths.
KOVRA_VECTOR_CLONES
bool shift_row_any(const std::uint8_t* src, int src_bytes, std::uint8_t* dest, int dest_bytes, int count,
                   const Shifts& shifts, int shift_count, std::uint32_t constant)
{
    // The widths select the word types; 8- and 24-bit pixels match none and are left to the
    // caller's per-pixel loop.
    if (src_bytes == 4 && dest_bytes == 2)
        shift_row_of<std::uint32_t, std::uint16_t>(src, dest, count, shifts, shift_count, constant);
    else if (src_bytes == 4 && dest_bytes == 4)
        shift_row_of<std::uint32_t, std::uint32_t>(src, dest, count, shifts, shift_count, constant);
    else if (src_bytes == 2 && dest_bytes == 4)
        shift_row_of<std::uint16_t, std::uint32_t>(src, dest, count, shifts, shift_count, constant);
    else if (src_bytes == 2 && dest_bytes == 2)
        shift_row_of<std::uint16_t, std::uint16_t>(src, dest, count, shifts, shift_count, constant);
    else
        return false;
    return true;
}

}  // namespace

PixelConversion::PixelConversion(const PixelFormat& from, const PixelFormat& to) : m_from(from), m_to(to)
{
    // Source alpha is not checked, because the destination has no alpha to receive it. The general
    // plan is still built below, since operator() uses it for single pixels.
    m_888_to_565 = from.bits_per_pixel == 32 && from.red_mask == 0x00FF0000 && from.green_mask == 0x0000FF00 &&
                   from.blue_mask == 0x000000FF && to.bits_per_pixel == 16 && to.red_mask == 0xF800 && to.green_mask == 0x07E0 &&
                   to.blue_mask == 0x001F && to.alpha_mask == 0;
    const struct {
        std::uint32_t from_mask, to_mask;
        int position;     // of the channel in an ARGB word
        std::uint32_t absent;
    } channels[] = {
        {from.alpha_mask, to.alpha_mask, 24, 0xFF},
        {from.red_mask, to.red_mask, 16, 0},
        {from.green_mask, to.green_mask, 8, 0},
        {from.blue_mask, to.blue_mask, 0, 0},
    };
    for (const auto& c : channels) {
        if (c.to_mask == 0)
            continue;
        if (c.from_mask == 0) {
            // The source lacks this channel, so its value is the same for every pixel: 255 for
            // alpha, 0 for a colour, already packed in the destination's bits.
            m_constant |= to.from_argb(c.absent << c.position);
            continue;
        }
        if (!contiguous(c.from_mask) || !contiguous(c.to_mask)) {
            // One mask with gaps is enough to abandon the plan. The shifts gathered so far stay
            // unused, as both conversion methods test this flag before using them.
            m_exact_formulas = true;
            return;
        }
        const int from_shift = std::countr_zero(c.from_mask), from_bits = std::popcount(c.from_mask);
        const int to_shift = std::countr_zero(c.to_mask), to_bits = std::popcount(c.to_mask);
        if (from_bits < 8 && to_bits > from_bits) {
            // From four bits up, two copies of the field fill eight bits; fewer would need a
            // third. Red from 0xF800 to 0x00FF0000 is moved left by 8 under mask 0xF80000 and left
            // by 3 under 0x070000, so 0xF800 becomes 0xFF0000.
            if (to_bits == 8 && from_bits >= 4) {
                // Bit replication to eight bits is two moves: the field to the top, and its own
                // top 8 - from_bits bits below it.
                add_shift(from_shift + from_bits - (to_shift + 8), ((1u << from_bits) - 1) << (to_shift + 8 - from_bits));
                add_shift(from_shift + 2 * from_bits - 8 - to_shift, ((1u << (8 - from_bits)) - 1) << to_shift);
                continue;
            }
            // Other widenings, such as five bits to six, use a table made with the exact formulas.
            // Green 16 of 31 widens to 132 and packs to 33 of 63, so with a 0x07E0 destination its
            // entry is 0x0420. At most seven source bits come here, so at most 128 entries are
            // filled.
            Widened& w = m_widened[static_cast<std::size_t>(m_widened_count++)];
            w.shift = from_shift;
            w.bits_mask = (1u << from_bits) - 1;
            for (std::uint32_t v = 0; v <= w.bits_mask; ++v) {
                const std::uint32_t value8 = (from.to_argb(v << from_shift) >> c.position) & 0xFF;
                w.table[v] = to.from_argb(value8 << c.position);
            }
            continue;
        }
        // The destination takes the source field's top bits: all it has room for, at most eight.
        const int kept = to_bits < 8 ? to_bits : 8;
        // Lines up the top ends of both fields. Red from 0x00FF0000 to 0xF800 gives (16 + 8) - (11
        // + 5) = 8 to the right under mask 0xF800. A destination field wider than eight bits has
        // its lowest bits left at zero, as from_argb leaves them.
        add_shift((from_shift + from_bits) - (to_shift + to_bits),
                  static_cast<std::uint32_t>(((std::uint64_t{1} << kept) - 1) << (to_shift + to_bits - kept)));
    }
    // Holds when all moved channels merged into a single shift of zero, as between 8-8-8 formats
    // that differ only in alpha. Pixel width is not part of the test, so convert_row() checks it.
    m_in_place_32 = m_widened_count == 0 && m_shift_count == 1 && m_shifts[0].right == 0 && m_shifts[0].left == 0;
}

// A positive offset moves right, a negative one left. Each of the four channels adds at most two
// shifts, so max_shifts cannot be exceeded.
void PixelConversion::add_shift(int offset, std::uint32_t mask)
{
    const int right = offset > 0 ? offset : 0;
    const int left = offset < 0 ? -offset : 0;
    // Channels that move alike move together.
    for (int i = 0; i < m_shift_count; ++i) {
        Shift& s = m_shifts[static_cast<std::size_t>(i)];
        if (s.right == right && s.left == left) {
            s.mask |= mask;
            return;
        }
    }
    m_shifts[static_cast<std::size_t>(m_shift_count++)] = {right, left, mask};
}

std::uint32_t PixelConversion::operator()(std::uint32_t pixel) const
{
    if (m_exact_formulas)
        return m_to.from_argb(m_from.to_argb(pixel));
    // The parts are built for separate destination fields, so they can be joined with OR in
    // whatever order.
    std::uint32_t out = m_constant;
    for (int i = 0; i < m_shift_count; ++i) {
        const Shift& s = m_shifts[static_cast<std::size_t>(i)];
        out |= (pixel >> s.right << s.left) & s.mask;
    }
    for (int i = 0; i < m_widened_count; ++i) {
        const Widened& w = m_widened[static_cast<std::size_t>(i)];
        out |= w.table[(pixel >> w.shift) & w.bits_mask];
    }
    return out;
}

void PixelConversion::convert_row(const std::uint8_t* src, int src_bytes, std::uint8_t* dest, int dest_bytes,
                                  int count) const
{
    // This loop reads four bytes and writes two per pixel without looking at src_bytes and
    // dest_bytes, so the widths passed must agree with the formats.
    if (m_888_to_565) {
        rows_888_to_565(src, dest, count);
        return;
    }
    if (m_in_place_32 && src_bytes == 4 && dest_bytes == 4) {
        rows_32_in_place(src, dest, count, m_shifts[0].mask, m_constant);
        return;
    }
    // The shift loops know nothing of tables or exact formulas, so a plan that needs either goes
    // pixel by pixel below.
    if (!m_exact_formulas && m_widened_count == 0 &&
        shift_row_any(src, src_bytes, dest, dest_bytes, count, m_shifts, m_shift_count, m_constant))
        return;
    for (int i = 0; i < count; ++i)
        store_pixel_bytes(dest + static_cast<std::size_t>(i) * static_cast<std::size_t>(dest_bytes),
              (*this)(load_pixel_bytes(src + static_cast<std::size_t>(i) * static_cast<std::size_t>(src_bytes), src_bytes)),
              dest_bytes);
}

}  // namespace platform
