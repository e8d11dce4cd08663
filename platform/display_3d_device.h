#pragma once
// The 3D device, shaped after what the display's Direct3D side expects: limits and texture
// formats it reports, textures (surfaces in a texture format), a render target (the display's
// draw surface), scenes, blend and filter states, and primitives of transformed, lit vertices.
// An 8-bit texture is sampled through the palette attached to it (Surface::set_palette).

#include "platform/display_3d_vertex.h"
#include "platform/display_surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Texture formats, as a bit set of what a device supports.
enum TextureFormatKind : int {
    texture_a8r8g8b8 = 1,
    texture_a4r4g4b4 = 2,
    texture_r5g6b5 = 4,
    texture_palette8 = 8,
};
[[nodiscard]] PixelFormat texture_pixel_format(int kind);
[[nodiscard]] int texture_bytes_per_texel(int kind);

struct Direct3DCaps {
    int min_texture_width = 1;
    int min_texture_height = 1;
    int max_texture_width = 2048;  // 0: the device does not say
    int max_texture_height = 2048;
    int max_texture_aspect_ratio = 0;  // 0: any
    int texture_formats = texture_a8r8g8b8 | texture_a4r4g4b4 | texture_r5g6b5 | texture_palette8;
    bool alpha_palette = true;  // 8-bit textures take their alpha from the palette
};

enum class PrimitiveType { triangle_list, triangle_strip, triangle_fan, line_strip };
enum class BlendFactor { zero, one, src_alpha, inv_src_alpha, src_color };
enum class TextureAddress { wrap, clamp };

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float min_z = 0.0f;
    float max_z = 1.0f;
};

class Direct3DDevice {
public:
    virtual ~Direct3DDevice() = default;

    [[nodiscard]] virtual Direct3DCaps caps() const = 0;
    // A texture surface in one of the supported formats; null when it cannot be made.
    [[nodiscard]] virtual std::shared_ptr<Surface> create_texture(int width, int height, int kind) = 0;
    // A palette of palette_size entries for 8-bit textures (PaletteCaps); out stays null on failure.
    virtual HResult create_palette(std::uint32_t caps, const PaletteEntry* entries, std::shared_ptr<Palette>& out) = 0;

    // The device draws into the surface until another target is set.
    virtual HResult set_render_target(const std::shared_ptr<Surface>& target) = 0;
    virtual HResult set_viewport(const Viewport& viewport) = 0;
    virtual HResult clear(std::uint32_t argb) = 0;
    virtual HResult begin_scene() = 0;
    // Drawing reaches the target surface's pixels by the end of the scene at the latest.
    virtual HResult end_scene() = 0;

    virtual HResult set_blend(bool enabled, BlendFactor source, BlendFactor dest) = 0;
    virtual HResult set_linear_filter(bool linear) = 0;
    virtual HResult set_texture_address(TextureAddress address) = 0;
    // Null: untextured drawing with the vertices' colours.
    virtual HResult set_texture(const std::shared_ptr<Surface>& texture) = 0;
    // Textures are modulated by the diffuse colour; vertex positions have pixel centres at
    // whole coordinates.
    virtual HResult draw_primitive(PrimitiveType type, const TLVertex* vertices, int count) = 0;
    // Until called again, drawing and clearing write only the pixels inside these rectangles,
    // each pixel as it would be written without them (the rectangles must not overlap); none:
    // the whole target. A device that cannot keep that promise answers dderr_unsupported.
    virtual HResult set_scissor(const std::vector<SurfaceRect>& rects) { return rects.empty() ? dd_ok : dderr_unsupported; }
};

}  // namespace platform
