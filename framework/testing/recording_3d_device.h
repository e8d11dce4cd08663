/*
 * Wraps a software 3D device and passes state changes, scenes and drawing on to it, so results
 * come from real rendering while a test inspects what was asked for. Bound state lives in the
 * wrapped device alone; a draw reads the current texture back from there and stores it with a copy
 * of the vertices.
 */
#pragma once
// A 3D device for tests: draws like the software device and records every primitive drawn
// (its vertices and the texture bound) and every texture and palette created; a test may make
// palette creation fail.

#include "platform/display_software_device.h"

#include <vector>

namespace Tulo::testing {

class Recording3DDevice : public platform::Direct3DDevice {
public:
    // The vertices are copied, so the caller may reuse its array. The texture is shared, not
    // copied: it stays alive with the record, but later changes to its pixels show here too.
    struct Draw {
        platform::PrimitiveType type;
        std::vector<platform::TLVertex> vertices;
        std::shared_ptr<platform::Surface> texture;
    };

    platform::Direct3DCaps caps() const override { return inner.caps(); }
    std::shared_ptr<platform::Surface> create_texture(int width, int height, int kind) override
    {
        auto texture = inner.create_texture(width, height, kind);
        // Only a texture that was really made counts; a null result is passed on uncounted.
        if (texture)
            ++texturesCreated;
        return texture;
    }
    platform::HResult create_palette(std::uint32_t caps, const platform::PaletteEntry* entries,
                                     std::shared_ptr<platform::Palette>& out) override
    {
        // The simulated failure never reaches the inner device: out is emptied, the count stays as
        // it was and the caller gets an out-of-memory result.
        if (failPalettes) {
            out.reset();
            return platform::dderr_outofmemory;
        }
        const platform::HResult result = inner.create_palette(caps, entries, out);
        // Counted by whether out holds a palette after the call, not by the result code.
        if (out)
            ++palettesCreated;
        return result;
    }
    platform::HResult set_render_target(const std::shared_ptr<platform::Surface>& target) override { return inner.set_render_target(target); }
    platform::HResult set_viewport(const platform::Viewport& viewport) override { return inner.set_viewport(viewport); }
    platform::HResult clear(std::uint32_t argb) override { return inner.clear(argb); }
    platform::HResult begin_scene() override { return inner.begin_scene(); }
    platform::HResult end_scene() override { return inner.end_scene(); }
    platform::HResult set_blend(bool enabled, platform::BlendFactor source, platform::BlendFactor dest) override
    {
        return inner.set_blend(enabled, source, dest);
    }
    platform::HResult set_linear_filter(bool linear) override { return inner.set_linear_filter(linear); }
    platform::HResult set_texture_address(platform::TextureAddress address) override { return inner.set_texture_address(address); }
    platform::HResult set_texture(const std::shared_ptr<platform::Surface>& texture) override { return inner.set_texture(texture); }
    platform::HResult draw_primitive(platform::PrimitiveType type, const platform::TLVertex* vertices, int count) override
    {
        // Recorded before the draw is forwarded, so a primitive the inner device refuses is listed
        // as well. vertices must point to at least count elements.
        draws.push_back({type, std::vector<platform::TLVertex>(vertices, vertices + count), inner.texture()});
        return inner.draw_primitive(type, vertices, count);
    }

    platform::SoftwareDirect3DDevice inner;
    std::vector<Draw> draws;
    int texturesCreated = 0;
    int palettesCreated = 0;
    // Read on every create_palette call, so a test can switch the failure on and off midway.
    bool failPalettes = false;
};

}  // namespace Tulo::testing
