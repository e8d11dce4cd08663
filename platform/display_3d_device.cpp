/*
 * Maps a texture kind to its pixel format and texel size; kind must be one single flag, since a
 * combination such as 3 gets the all-zero format.
 */
#include "platform/display_3d_device.h"

namespace platform {

PixelFormat texture_pixel_format(int kind)
{
    switch (kind) {
    case texture_a8r8g8b8:
        return PixelFormat::argb8888();
    case texture_a4r4g4b4:
        return {16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    case texture_r5g6b5:
        return PixelFormat::rgb565();
    case texture_palette8:
        return PixelFormat::palette8();
    default:
        return {0, 0, 0, 0, 0};
    }
}

int texture_bytes_per_texel(int kind)
{
    return texture_pixel_format(kind).bytes_per_pixel();
}

}  // namespace platform
