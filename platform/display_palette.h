#pragma once
// A palette for 8-bit palette-indexed surfaces, shaped after what the display code expects of
// DirectDraw: 256 entries of red, green, blue and a flags byte, which a palette made with the
// alpha cap uses as the entry's alpha. Attached to a surface with Surface::set_palette; a change
// to the entries shows in every surface it is attached to.

#include "platform/display_result.h"

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int palette_size = 256;

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

enum PaletteCaps : std::uint32_t {
    palette_8bit = 1u << 0,   // 256 entries (the only size there is here)
    palette_alpha = 1u << 1,  // the flags byte is the entry's alpha; otherwise entries are opaque
};

class Palette {
public:
    // entries: palette_size of them (null: all zero).
    Palette(std::uint32_t caps, const PaletteEntry* entries);

    [[nodiscard]] std::uint32_t caps() const { return m_caps; }
    // count entries from start; dderr_invalidparams when the range leaves the palette.
    [[nodiscard]] HResult get_entries(int start, int count, PaletteEntry* out) const;
    HResult set_entries(int start, int count, const PaletteEntry* entries);
    // The entry as ARGB (alpha in the top byte).
    [[nodiscard]] std::uint32_t argb(std::uint32_t index) const { return m_argb[index & 0xFF]; }

private:
    std::uint32_t m_caps;
    std::array<PaletteEntry, palette_size> m_entries{};
    std::array<std::uint32_t, palette_size> m_argb{};  // the entries looked up once, for sampling
};

}  // namespace platform
