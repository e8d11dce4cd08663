#pragma once
// SDL key codes to virtual-key codes. Only platform/sdl uses it.

#include <SDL2/SDL_keycode.h>

#include <cstdint>

namespace platform {

// The virtual key of an SDL key code; 0 for a key the program does not know.
[[nodiscard]] std::uint8_t virtual_key_of(SDL_Keycode key);

}  // namespace platform
