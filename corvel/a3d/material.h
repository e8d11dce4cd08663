#pragma once
// How the triangles of one mesh object are drawn: texture (or a list of textures for a
// flip book), opacity, blend mode and texture-coordinate matrix. Controllers in its list set
// these over time; the animation reads them when it draws.

#include "corvel/a3d/controlled_obj.h"
#include "corvel/a3d/matrix4.h"
#include "framework/image/draw_mode.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel::a3d {

class TextureSource;

// An animation's textures by the name its materials give, loaded once per animation; a
// texture that was not found is kept as an empty entry, so it is reported once.
using TextureCache = std::map<std::string, std::shared_ptr<Tulo::Image>>;

class Material final : public g::ControlledObj {
public:
    static constexpr std::uint32_t record_version = 3;

    Material() = default;
    // Clones the controllers for the copy (in reverse order, as every controller list copy).
    Material(const Material& other);
    Material(Material&& other) noexcept;

    // Record: u32 version 3, texture name, f32 alpha, u32 blend mode (version >= 1; before
    // version 3 a mode other than 0, 1, 2 reads as 0), texture names (version >= 2), then the
    // controller list.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    void set_alpha(float a) { m_alpha = a; }
    // The current texture becomes that of the index; an index past the list takes the last
    // texture (a flip book with fewer pictures than frames holds its last picture).
    void set_texture_index(unsigned int index);
    void set_texture_matrix(g::Matrix4 m) { m_texture_matrix = m; }
    void add_texture_name(const std::string& name) { m_texture_names.push_back(name); }
    void set_texture_name(const std::string& name) { m_texture_name = name; }
    void set_blend_mode(std::uint32_t mode) { m_blend_mode = mode; }

    // Loads the single texture, or every texture of the list (then the current one is the
    // first), from the folder ("" or ending in "/") through the cache.
    void load_textures(TextureSource& source, const std::string& folder, TextureCache& cache);

    [[nodiscard]] float alpha() const { return m_alpha; }
    [[nodiscard]] std::uint32_t blend_mode() const { return m_blend_mode; }
    [[nodiscard]] std::uint32_t texture_index() const { return m_texture_index; }
    [[nodiscard]] const std::string& texture_name() const { return m_texture_name; }
    [[nodiscard]] const std::vector<std::string>& texture_names() const { return m_texture_names; }
    [[nodiscard]] const std::vector<std::shared_ptr<Tulo::Image>>& textures() const { return m_textures; }
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& current_texture() const { return m_current_texture; }
    [[nodiscard]] const g::Matrix4& texture_matrix() const { return m_texture_matrix; }

private:
    std::uint32_t m_texture_index = 0;
    float m_alpha = 1;
    std::uint32_t m_blend_mode = static_cast<std::uint32_t>(Tulo::DrawMode::normal);  // a draw mode as stored; others go to the drawing context as they are
    std::string m_texture_name;
    std::vector<std::string> m_texture_names;
    std::vector<std::shared_ptr<Tulo::Image>> m_textures;
    std::shared_ptr<Tulo::Image> m_current_texture;
    g::Matrix4 m_texture_matrix;
};

// The texture of a name: from the cache, else loaded from folder + the name without its
// extension through the source and kept in the cache (also when missing: that is logged once).
[[nodiscard]] std::shared_ptr<Tulo::Image> load_texture(TextureSource& source, const std::string& name,
                                                        const std::string& folder, TextureCache& cache);

}  // namespace kovra::corvel::a3d
