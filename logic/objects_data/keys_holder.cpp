/*
 * Keeps key texts in an ordered set held by pointer, and compares, stores and dumps them. Each
 * holder owns its own set, so copies do not share later changes. The ordering serves both the
 * subset test and the stored form, which is the same for equal sets.
 */
#include "logic/objects_data/keys_holder.h"

#include "base/io/stream_values.h"
#include "logic/objects_data/keys_holder_log.h"

#include <algorithm>
#include <ostream>

namespace kovra::game::logic {

namespace {
constexpr std::uint8_t keys_version = 0;
constexpr std::size_t min_stored_key_size = 4;  // the length word of an empty key
}  // namespace

KeysHolder::KeysHolder() : m_keys(std::make_unique<Keys>()) {}

// Copies the set itself. The declared copy operations suppress the implicit moves, so moving from
// a holder also copies and leaves its pointer set.
KeysHolder::KeysHolder(const KeysHolder& other) : m_keys(std::make_unique<Keys>(*other.m_keys)) {}

KeysHolder& KeysHolder::operator=(const KeysHolder& other)
{
    if (this != &other)
        *m_keys = *other.m_keys;
    return *this;
}

KeysHolder::~KeysHolder() = default;

void KeysHolder::add(const std::string& key)
{
    m_keys->insert(key);
}

void KeysHolder::clear()
{
    m_keys->clear();
}

bool KeysHolder::contains(const std::string& key) const
{
    return m_keys->count(key) != 0;
}

bool KeysHolder::contains_all(const KeysHolder& other) const
{
    // std::includes needs both ranges sorted alike, which the two sets give; {a, b, c} includes
    // {a, c} but not {a, d}.
    return std::includes(m_keys->begin(), m_keys->end(), other.m_keys->begin(), other.m_keys->end());
}

bool KeysHolder::operator==(const KeysHolder& other) const
{
    return *m_keys == *other.m_keys;
}

void KeysHolder::write(io::OStream& out) const
{
    io::write_pod<1>(out, keys_version);
    io::write_u32(out, static_cast<std::uint32_t>(m_keys->size()));
    for (const std::string& key : *m_keys) {
        if (!out)
            break;
        io::write_string(out, key);
    }
}

void KeysHolder::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);  // every version reads alike
    m_keys->clear();
    std::uint32_t count = 0;
    // Each key takes at least 4 bytes, so a count of 10 needs 40 bytes left; on failure the set
    // stays empty.
    if (!in || !in.read_count(count, min_stored_key_size))
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key;
        // The keys inserted before a failed read stay in the set.
        if (!io::read_string(in, key))
            return;
        m_keys->insert(std::move(key));
    }
}

void KeysHolder::dump() const
{
    keys_holder_log << "Dumping keys..." << std::endl;
    for (const std::string& key : *m_keys)
        keys_holder_log << key << std::endl;
}

}  // namespace kovra::game::logic
