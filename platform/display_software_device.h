#pragma once
// A 3D device that rasterises in software straight into the render target's pixels: triangles
// with the top-left fill rule, textures sampled with clamping or wrapping (nearest or
// bilinear; an 8-bit texel through its palette before filtering) and modulated by the interpolated diffuse colour, the blend factors the display
// uses, and lines. Deterministic, so tests compare its frames pixel by pixel.

#include "platform/display_3d_device.h"
#include "platform/software_triangle.h"

#include <optional>
#include <vector>

namespace platform {

class SoftwareDirect3DDevice final : public Direct3DDevice {
public:
    Direct3DCaps caps() const override { return m_caps; }
    std::shared_ptr<Surface> create_texture(int width, int height, int kind) override;
    HResult create_palette(std::uint32_t caps, const PaletteEntry* entries, std::shared_ptr<Palette>& out) override;
    HResult set_render_target(const std::shared_ptr<Surface>& target) override;
    HResult set_viewport(const Viewport& viewport) override;
    HResult clear(std::uint32_t argb) override;
    HResult begin_scene() override;
    HResult end_scene() override;
    HResult set_blend(bool enabled, BlendFactor source, BlendFactor dest) override;
    HResult set_linear_filter(bool linear) override;
    HResult set_texture_address(TextureAddress address) override;
    HResult set_texture(const std::shared_ptr<Surface>& texture) override;
    HResult draw_primitive(PrimitiveType type, const TLVertex* vertices, int count) override;
    HResult set_scissor(const std::vector<SurfaceRect>& rects) override;

    // A test may narrow what the device reports.
    void set_caps(const Direct3DCaps& caps) { m_caps = caps; }
    [[nodiscard]] int draw_calls() const { return m_draw_calls; }
    [[nodiscard]] const std::shared_ptr<Surface>& texture() const { return m_texture; }

private:
    [[nodiscard]] TriangleState triangle_state() const;
    void fill_triangle(const TLVertex& a, const TLVertex& b, const TLVertex& c);
    // An axis-aligned rectangle given by its corners in order around it; false: not one.
    bool fill_quad(const TLVertex& a, const TLVertex& b, const TLVertex& c, const TLVertex& d);
    void draw_line(const TLVertex& a, const TLVertex& b);
    void plot(int x, int y, std::uint32_t argb);
    [[nodiscard]] SurfaceRect drawable() const;
    // Runs draw once for each scissor rectangle (once, unscissored, without them).
    template <class Draw>
    void for_each_scissor(Draw draw);
    HResult draw_unscissored(PrimitiveType type, const TLVertex* vertices, int count);

    Direct3DCaps m_caps;
    std::shared_ptr<Surface> m_target;
    std::shared_ptr<Surface> m_texture;
    Viewport m_viewport;
    bool m_viewport_set = false;
    bool m_in_scene = false;
    bool m_blend = true;
    BlendFactor m_source = BlendFactor::src_alpha;
    BlendFactor m_dest = BlendFactor::inv_src_alpha;
    bool m_linear = false;
    TextureAddress m_address = TextureAddress::clamp;
    int m_draw_calls = 0;
    std::vector<SurfaceRect> m_scissor;
    std::optional<SurfaceRect> m_scissor_now;  // the rectangle being drawn while a scissor is set
};

}  // namespace platform
