/*
 * Translates an SDL key code to a virtual-key code in two stages: runs that are consecutive on
 * both sides are handled by offset, and the remaining keys are searched in a table. It keeps no
 * state, so calls do not affect each other.
 */
#include "platform/sdl/sdl_key_map.h"

#include "platform/window_messages.h"

namespace platform {

std::uint8_t virtual_key_of(SDL_Keycode key)
{
    // SDL names letter keys by their lowercase character whatever Shift does, so one range is
    // enough. SDLK_c is SDLK_a + 2 and gives vk_a + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<std::uint8_t>(vk_a + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<std::uint8_t>(vk_0 + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<std::uint8_t>(vk_f1 + (key - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so the run starts at 1 and keypad 0 has its own table
    // row.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<std::uint8_t>(vk_numpad0 + 1 + (key - SDLK_KP_1));
    // Several SDL keys may share a virtual key: left and right Shift, Control and Alt each merge,
    // as do the two Enter keys, so the side is lost here.
    static constexpr struct {
        SDL_Keycode sdl;
        std::uint8_t vk;
    } table[] = {
        {SDLK_BACKSPACE, vk_back},  {SDLK_TAB, vk_tab},         {SDLK_RETURN, vk_return},
        {SDLK_KP_ENTER, vk_return}, {SDLK_LSHIFT, vk_shift},     {SDLK_RSHIFT, vk_shift},
        {SDLK_LCTRL, vk_control},   {SDLK_RCTRL, vk_control},    {SDLK_LALT, vk_menu},
        {SDLK_RALT, vk_menu},       {SDLK_PAUSE, vk_pause},      {SDLK_CAPSLOCK, vk_capital},
        {SDLK_ESCAPE, vk_escape},   {SDLK_SPACE, vk_space},      {SDLK_PAGEUP, vk_prior},
        {SDLK_PAGEDOWN, vk_next},   {SDLK_END, vk_end},          {SDLK_HOME, vk_home},
        {SDLK_LEFT, vk_left},       {SDLK_UP, vk_up},            {SDLK_RIGHT, vk_right},
        {SDLK_DOWN, vk_down},       {SDLK_PRINTSCREEN, vk_snapshot}, {SDLK_INSERT, vk_insert},
        {SDLK_DELETE, vk_delete},   {SDLK_KP_0, vk_numpad0},     {SDLK_KP_MULTIPLY, vk_multiply},
        {SDLK_KP_PLUS, vk_add},     {SDLK_KP_MINUS, vk_subtract}, {SDLK_KP_PERIOD, vk_decimal},
        {SDLK_KP_DIVIDE, vk_divide}, {SDLK_NUMLOCKCLEAR, vk_numlock}, {SDLK_SCROLLLOCK, vk_scroll},
        {SDLK_SEMICOLON, vk_oem_1}, {SDLK_EQUALS, vk_oem_plus},  {SDLK_COMMA, vk_oem_comma},
        {SDLK_MINUS, vk_oem_minus}, {SDLK_PERIOD, vk_oem_period}, {SDLK_SLASH, vk_oem_2},
        {SDLK_BACKQUOTE, vk_oem_3}, {SDLK_LEFTBRACKET, vk_oem_4}, {SDLK_BACKSLASH, vk_oem_5},
        {SDLK_RIGHTBRACKET, vk_oem_6}, {SDLK_QUOTE, vk_oem_7},
    };
    for (const auto& entry : table)
        if (entry.sdl == key)
            return entry.vk;
    // Reached by keys in neither a range nor the table, such as F13 and above.
    return 0;
}

}  // namespace platform
