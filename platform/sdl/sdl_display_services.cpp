/*
 * Bundles a display, a software 3D device and a set of mouse cursors into one services object that
 * owns all three. The cursor part keeps one SDL cursor per slot, filled either by define() from a
 * drawn shape or by set() from SDL's stock shapes on first use. Because both fill the same slot, a
 * shape defined beforehand takes precedence over the stock one.
 */
#include "platform/sdl/sdl_display_services.h"

#include "platform/display_software_device.h"
#include "platform/sdl/sdl_display.h"

#include <SDL2/SDL.h>

#include <array>

namespace platform {

namespace {

class SdlSystemCursors final : public SystemCursors {
public:
    ~SdlSystemCursors() override
    {
        for (SDL_Cursor* cursor : m_cursors)
            if (cursor)
                SDL_FreeCursor(cursor);
    }

    // Only fills the slot: a new shape reaches the screen at the next set() of that cursor.
    void define(SystemCursor which, const MonochromeCursor& shape) override
    {
        // SDL's bits: data 1 = black, mask 1 = opaque; white is data 0 with mask 1.
        std::array<Uint8, 32 * 4> data{};
        std::array<Uint8, 32 * 4> mask{};
        for (std::size_t r = 0; r < shape.rows.size(); ++r) {
            const int y = shape.first_row + static_cast<int>(r);
            for (std::size_t c = 0; c < shape.rows[r].size(); ++c) {
                const int x = shape.first_column + static_cast<int>(c);
                if (x >= 32 || y >= 32)
                    continue;
                const char pixel = shape.rows[r][c];
                // Eight pixels share a byte, leftmost in the highest bit, and a row takes four
                // bytes. Column 10 of row 3 gives bit 0x20 in byte 3 * 4 + 1 = 13.
                const auto bit = static_cast<Uint8>(0x80 >> (x % 8));
                const std::size_t at = static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(x / 8);
                // 'X' sets both bits and 'o' the mask alone; any other character leaves both
                // clear, which SDL draws as transparent.
                if (pixel == 'X' || pixel == 'o')
                    mask[at] |= bit;
                if (pixel == 'X')
                    data[at] |= bit;
            }
        }
        SDL_Cursor*& slot = m_cursors.at(static_cast<std::size_t>(which));
        if (slot)
            SDL_FreeCursor(slot);
        slot = SDL_CreateCursor(data.data(), mask.data(), 32, 32, shape.hot_x, shape.hot_y);
    }

    // Also true once set() has put a stock shape in the slot, not only after define().
    bool is_defined(SystemCursor which) const override { return m_cursors.at(static_cast<std::size_t>(which)) != nullptr; }

    void set(SystemCursor cursor) override
    {
        m_current = cursor;
        // Handled before the slot is looked up, so hiding creates no cursor and leaves the shape
        // last given to SDL in place.
        if (cursor == SystemCursor::none) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_Cursor*& slot = m_cursors.at(static_cast<std::size_t>(cursor));
        if (!slot) {
            // Indexed by the enum's value: the order here must follow SystemCursor.
            static constexpr SDL_SystemCursor kShapes[] = {SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_HAND,
                                                           SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_NO,       SDL_SYSTEM_CURSOR_SIZEALL,
                                                           SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZENWSE,
                                                           SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_WAIT};
            slot = SDL_CreateSystemCursor(kShapes[static_cast<std::size_t>(cursor)]);
        }
        // If creation failed, the previous shape stays and is shown; the empty slot makes the next
        // set() try again.
        if (slot)
            SDL_SetCursor(slot);
        SDL_ShowCursor(SDL_ENABLE);
    }

    SystemCursor current() const override { return m_current; }

private:
    std::array<SDL_Cursor*, 12> m_cursors{};
    SystemCursor m_current = SystemCursor::arrow;
};

}  // namespace

std::unique_ptr<DisplayServices> make_sdl_display_services(WindowSystem& windows)
{
    auto services = std::make_unique<DisplayServices>();
    services->display = std::make_unique<SdlDisplay>(windows);
    services->device3D = std::make_unique<SoftwareDirect3DDevice>();
    services->cursors = std::make_unique<SdlSystemCursors>();
    return services;
}

}  // namespace platform
