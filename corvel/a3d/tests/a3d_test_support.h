#pragma once
// What the a3d tests share: textures made in memory, descriptions turned into animations,
// streams in memory, and byte blobs built field by field.

#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "corvel/a3d/animation.h"
#include "corvel/a3d/texture_source.h"
#include "corvel/a3d/tools/a3d_description.h"
#include "framework/image/memory_image.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::corvel::a3d::testing {

// Textures by path (without extension): solid colours or a 2 x 2 pattern; every request is kept.
class MemoryTextures final : public TextureSource {
public:
    void add(const std::string& path, std::vector<std::uint32_t> pixels, int width, int height)
    {
        auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
        image->AssignBits(pixels.data(), width, height, true);
        m_images[path] = image;
    }
    void add_solid(const std::string& path, std::uint32_t argb) { add(path, std::vector<std::uint32_t>(16, argb), 4, 4); }
    std::shared_ptr<Tulo::Image> get_image(const std::string& path) override
    {
        requests.push_back(path);
        const auto it = m_images.find(path);
        return it == m_images.end() ? nullptr : it->second;
    }
    std::vector<std::string> requests;

private:
    std::map<std::string, std::shared_ptr<Tulo::MemoryImage>> m_images;
};

inline std::unique_ptr<Animation> describe(const std::string& text)
{
    std::istringstream in(text);
    return build_animation(in);
}

// Little-endian fields appended one by one.
class Bytes {
public:
    Bytes& u8(std::uint8_t v) { return raw(&v, 1); }
    Bytes& u16(std::uint16_t v) { return raw(&v, 2); }
    Bytes& u32(std::uint32_t v) { return raw(&v, 4); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& floats(std::initializer_list<float> values)
    {
        for (float v : values)
            f32(v);
        return *this;
    }
    Bytes& str(const std::string& s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        return raw(s.data(), s.size());
    }
    Bytes& bytes(const std::string& s) { return raw(s.data(), s.size()); }
    // A current stream's header: the signature and the flags word (no body lengths).
    Bytes& header() { return bytes("kovra::io::Stream").u32(0); }
    const std::string& text() const { return m_text; }

private:
    Bytes& raw(const void* p, std::size_t n)
    {
        m_text.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string m_text;
};

// A stream over bytes that stays quiet (no exceptions), so tests can look at its state.
struct QuietReader {
    explicit QuietReader(const std::string& bytes, bool with_header = false)
        : buffer(bytes, std::ios_base::in | std::ios_base::binary), in(&buffer)
    {
        in.set_exceptions(0);
        if (with_header)
            in.read_header();
    }
    std::stringbuf buffer;
    io::IStream in;
};

// Bytes a save writes, in a stream without header (objects are framed as the default flags say).
template <class Save>
std::string saved_bytes(Save save)
{
    std::stringbuf buffer(std::ios_base::in | std::ios_base::out | std::ios_base::binary);
    {
        io::OStream out(&buffer);
        save(out);
    }
    return buffer.str();
}

}  // namespace kovra::corvel::a3d::testing
