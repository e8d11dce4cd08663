/*
 * Writes and reads the word that names an object in the stream, followed on first mention by the
 * factory that makes it. A later mention is the word alone, looked up in m_written when writing
 * and in m_objects when reading. A true result from write_reference or read_reference means that
 * the object's body comes next; false covers null, an object already known and a failure, so the
 * caller must look further. Factories are numbered by first appearance on both sides, so the two
 * must count alike.
 */
#include "base/io/registry.h"

#include "base/objects/abstract_factory.h"
#include "base/log/io_log.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/registry_errors.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"

#include <cstring>
#include <vector>

namespace kovra::io {

void BasicRegistry::clear_objects()
{
    m_written.clear();
    // Ids restart together with the emptied tables; an entry left over would make a reused id name
    // the wrong object.
    m_next_id = 2;
    m_objects.clear();
}

void BasicRegistry::clear_factories()
{
    m_factories_by_id.clear();
    m_factory_ids.clear();
}

// The first tracked object writes 2 and its factory, the second 3 and its factory; the first again
// writes just 2. An untracked object is never recorded, so each mention carries its factory and
// body.
bool BasicRegistry::write_reference(OStream& out, const void* object, const char* factory_name, bool untracked)
{
    // Identities are handed out in order of first writing: never addresses, which would not
    // fit the word and could collide.
    std::uint32_t word = untracked_id;
    bool known = false;
    if (!untracked) {
        if (!object) {
            word = null_id;
        } else if (const auto it = m_written.find(object); it != m_written.end()) {
            word = it->second;
            known = true;
        } else {
            word = m_next_id;
        }
    }
    write_u32(out, word);
    if (out.state() & Stream::failed)
        return false;
    if (!untracked && (word == null_id || known))
        return false;
    if (!write_factory(out, factory_name))
        return false;
    if (!untracked) {
        // Recorded only once the word and factory are out, so a failed write does not leave the
        // object marked as known.
        m_written.emplace(object, word);
        if (++m_next_id < 2)  // wrapped: 0 and 1 mean something else
            m_next_id = 2;
    }
    return true;
}

bool BasicRegistry::read_reference(IStream& in, ReadReference& ref)
{
    // A failed read leaves null_id too, so to the caller it looks like a null reference; only the
    // stream's state tells them apart.
    ref.id = null_id;
    std::uint32_t word = 0;
    if (!in.read(&word, sizeof word) || word == null_id)
        return false;
    ref.id = word;
    // An id missing from the table is a first mention, not an error.
    if (word != untracked_id) {
        if (const auto it = m_objects.find(word); it != m_objects.end()) {
            ref.object = it->second.object;
            ref.kind = it->second.kind;
            return false;
        }
    }
    // The factory is in the stream even when the caller brought one, so it is read in either case
    // to keep the position and the ids right. The caller's own factory wins.
    const bool need = ref.factory == nullptr;
    AbstractFactory* factory = read_factory(in, need && ref.log_missing);
    if (need)
        ref.factory = factory;
    return true;
}

// Replaces an earlier entry. A null object is a valid entry: later references to that id then give
// null instead of expecting a body.
void BasicRegistry::register_object(void* object, std::uint32_t id, EntryKind kind)
{
    if (id != untracked_id && id != null_id)
        m_objects[id] = Entry{object, kind};
}

void BasicRegistry::forget_object(std::uint32_t id)
{
    if (id != untracked_id)
        m_objects.erase(id);
}

// An unknown name gets the id it would take next, without being recorded: with two names known, a
// third gives 3. write_factory_name makes the entry under that same number.
std::uint32_t BasicRegistry::factory_id(const char* name) const
{
    const auto it = m_factory_ids.find(name ? name : "");
    return it != m_factory_ids.end() ? it->second : static_cast<std::uint32_t>(m_factory_ids.size()) + 1;
}

bool BasicRegistry::write_factory_name(OStream& out, const char* name, std::uint32_t length)
{
    if (out.is_usable() && out.write(name, length) && out.is_usable()) {
        m_factory_ids.emplace(name, static_cast<std::uint32_t>(m_factory_ids.size()) + 1);
        return true;
    }
    io_error_log << "Failed to write factory name." << std::endl;
    return false;
}

AbstractFactory* BasicRegistry::read_factory_name(IStream& in, std::uint32_t length, bool log_missing)
{
    // The length comes from the stream, so it is bounded before memory is allocated for it.
    if (length == 0 || length > max_factory_name_length) {
        io_error_log << "Invalid factory name length (" << length << ")." << std::endl;
        const InvalidFactoryNameLengthError error(length);
        in.fail_with(error);
        return nullptr;
    }
    // The extra zero byte ends the name for find, whatever the stream's bytes hold.
    std::vector<char> name(length + 1, '\0');
    if (!in.read(name.data(), length)) {
        io_error_log << "Reading factory name failed." << std::endl;
        return nullptr;
    }
    AbstractFactory* factory = AbstractFactory::find(name.data());
    // Also a missing factory takes an id, so that later ids stay aligned with the writer's.
    m_factories_by_id.push_back(factory);
    if (!factory && log_missing)
        io_warning_log << "`" << name.data() << "' factory not found." << std::endl;
    return factory;
}

void BasicRegistry::invalid_factory_id(IStream& in, std::uint32_t id)
{
    // Logged before fail_with, which may throw when the stream's mask asks for it.
    const auto count = factories_read();
    io_error_log << "Invalid factory id (" << id << ") while loading object. There are " << count
                   << " factories loaded at the time." << std::endl;
    const InvalidFactoryIdError error(id, count);
    in.fail_with(error);
}

}  // namespace kovra::io
