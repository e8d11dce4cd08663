/*
 * Reads and writes how a mesh object is drawn and finds the pictures for it. A record holds
 * texture names but no images, so load must be followed by load_textures before there is a current
 * texture; set_texture_index then picks from the loaded list. The images are held by shared
 * pointers, in the material and in the cache handed in, so materials that use one name share one
 * image.
 */
#include "corvel/a3d/material.h"

#include "base/io/stream_values.h"
#include "base/io/value_containers.h"
#include "base/log/log.h"
#include "corvel/a3d/texture_source.h"
#include "framework/image/image.h"

#include <algorithm>

namespace kovra::corvel::a3d {

// The image pointers are copied, so both materials refer to the same images.
Material::Material(const Material& other)
    : g::ControlledObj(other),
      m_texture_index(other.m_texture_index),
      m_alpha(other.m_alpha),
      m_blend_mode(other.m_blend_mode),
      m_texture_name(other.m_texture_name),
      m_texture_names(other.m_texture_names),
      m_textures(other.m_textures),
      m_current_texture(other.m_current_texture),
      m_texture_matrix(other.m_texture_matrix)
{
}

Material::Material(Material&& other) noexcept
    : g::ControlledObj(std::move(other)),
      m_texture_index(other.m_texture_index),
      m_alpha(other.m_alpha),
      m_blend_mode(other.m_blend_mode),
      m_texture_name(std::move(other.m_texture_name)),
      m_texture_names(std::move(other.m_texture_names)),
      m_textures(std::move(other.m_textures)),
      m_current_texture(std::move(other.m_current_texture)),
      m_texture_matrix(other.m_texture_matrix)
{
}

void Material::save(io::OStream& out) const
{
    io::write_u32(out, record_version);
    io::write_string(out, m_texture_name);
    io::write_pod<4>(out, m_alpha);
    io::write_u32(out, m_blend_mode);
    io::write_string_container(out, m_texture_names);
    g::ControlledObj::save(out);
}

void Material::load(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    in.read_string(m_texture_name);
    io::read_pod<4>(in, m_alpha);
    // Versions compare as signed, so 0xFFFFFFFF counts as -1 and is read like the oldest form,
    // without blend mode or name list.
    const auto signed_version = static_cast<std::int32_t>(version);
    m_blend_mode = Tulo::DrawMode::normal;
    if (signed_version >= 1) {
        io::read_u32(in, m_blend_mode);
        // A stored mode 7 becomes normal in a version 2 record and stays 7 in version 3.
        if (signed_version < 3 && m_blend_mode > Tulo::DrawMode::multiply)
            m_blend_mode = Tulo::DrawMode::normal;
    }
    if (signed_version >= 2)
        io::read_string_container(in, m_texture_names);
    if (in)
        g::ControlledObj::load(in);
}

void Material::set_texture_index(unsigned int index)
{
    m_texture_index = index;
    if (m_textures.empty())
        return;
    // With three textures, index 5 takes m_textures[2], while m_texture_index keeps the 5.
    m_current_texture = m_textures[std::min<std::size_t>(index, m_textures.size() - 1)];
}

void Material::load_textures(TextureSource& source, const std::string& folder, TextureCache& cache)
{
    if (m_texture_names.empty()) {
        m_current_texture = load_texture(source, m_texture_name, folder, cache);
        return;
    }
    m_textures.resize(m_texture_names.size());
    for (std::size_t i = 0; i < m_texture_names.size(); ++i)
        m_textures[i] = load_texture(source, m_texture_names[i], folder, cache);
    m_current_texture = m_textures.front();
}

std::shared_ptr<Tulo::Image> load_texture(TextureSource& source, const std::string& name, const std::string& folder,
                                          TextureCache& cache)
{
    if (const auto it = cache.find(name); it != cache.end())
        return it->second;
    // Cuts at the last dot: "sky.v2.png" asks for "sky.v2", and "sky" stays whole. The cache key
    // remains the full name.
    const std::size_t dot = name.rfind('.');
    const std::string file = dot == std::string::npos ? name : name.substr(0, dot);
    std::shared_ptr<Tulo::Image> image = source.get_image(folder + file);
    if (!image)
        error_log << "File :" << folder << file << " not found!" << std::endl;
    cache[name] = image;
    return image;
}

}  // namespace kovra::corvel::a3d
