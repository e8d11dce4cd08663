/*
 * Holds a palette twice: the entries as given, and each one packed as ARGB. set_entries is the one
 * place here that writes them, and it updates both together so they cannot drift apart.
 */
#include "platform/display_palette.h"

#include <algorithm>

namespace platform {

namespace {

bool valid_range(int start, int count, const void* entries)
{
    // Subtracting avoids the overflow that start + count could hit; an empty range right at the
    // end passes.
    return entries != nullptr && start >= 0 && count >= 0 && start <= palette_size && count <= palette_size - start;
}

}  // namespace

Palette::Palette(std::uint32_t caps, const PaletteEntry* entries) : m_caps(caps)
{
    set_entries(0, palette_size, entries);
}

HResult Palette::get_entries(int start, int count, PaletteEntry* out) const
{
    if (!valid_range(start, count, out))
        return dderr_invalidparams;
    std::copy_n(m_entries.begin() + start, count, out);
    return dd_ok;
}

HResult Palette::set_entries(int start, int count, const PaletteEntry* entries)
{
    if (!valid_range(start, count, entries))
        return dderr_invalidparams;
    const bool alpha = (m_caps & palette_alpha) != 0;
    for (int i = start; i < start + count; ++i) {
        const PaletteEntry& e = entries[i - start];
        m_entries[static_cast<std::size_t>(i)] = e;
        // Without palette_alpha the colour is opaque: red 0x12, green 0x34, blue 0x56 packs to
        // 0xFF123456.
        m_argb[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(alpha ? e.flags : 0xFF) << 24
                                              | static_cast<std::uint32_t>(e.red) << 16 | static_cast<std::uint32_t>(e.green) << 8 | e.blue;
    }
    return dd_ok;
}

}  // namespace platform
