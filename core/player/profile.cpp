/*
 * Writes and reads the body of one profile: a version word, the name, then a counted run of keys,
 * each followed by its property as a shared object. Both directions must keep the same order of
 * fields.
 */
#include "core/player/profile.h"

#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "core/player/player_file.h"

namespace kovra::game::core {

namespace {
const Factory<Profile, 3> profile_factory("class kovra::game::core::Profile");
constexpr std::size_t kMinPropertySize = 12;  // key length, two reference words
}  // namespace

void Profile::save(io::OStream& out) const
{
    io::write_u32(out, 0);
    io::write_string(out, m_name);
    out.write_count(m_properties.size());
    for (const auto& [key, value] : m_properties) {
        if (!out)
            break;
        io::write_string(out, key);
        io::write_shared(out, value);
    }
}

void Profile::load(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    io::read_string(in, m_name);
    // The name is already replaced here, so a throw further down leaves the profile half read.
    m_properties.clear();
    std::uint32_t count = 0;
    in.read_count(count, kMinPropertySize);
    for (std::uint32_t i = 0; i < count && in; ++i) {
        std::string key;
        io::read_string(in, key);
        if (!in)
            break;
        std::shared_ptr<ProfileProperty> value;
        io::read_shared(in, value);
        // Tested before the null check, so that a failed stream is not told as an unreadable
        // property.
        if (!in)
            break;
        if (!value)  // of a class this program does not know: saving would lose it
            throw_damaged("profile \"" + m_name + "\": property \"" + key + "\" cannot be read");
        // A key that occurs twice keeps its last property.
        m_properties[key] = std::move(value);
    }
}

}  // namespace kovra::game::core
