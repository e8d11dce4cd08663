#pragma once
// How objects are referred to in a stream: the 32-bit reference word in front of every object
// and raw block (0 null, 1 untracked, else an identity: a small number per stream, 2, 3, ...),
// the tables that make a shared object travel once, and the factory reference that names the
// class. BasicRegistry holds the tables; Registry2 (current streams) and Registry1 (legacy
// streams) encode the factory reference.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kovra {
class AbstractFactory;
}

namespace kovra::io {

class IStream;
class OStream;

// What a remembered identity stands for; a reference of the wrong kind is refused.
enum class EntryKind : std::uint8_t { object, raw_block, factory_block };

// The result of reading a reference word.
struct ReadReference {
    std::uint32_t id = 0;                  // the word read; 0 for null or a failed read
    void* object = nullptr;                // a back-reference's object (may be null: skipped)
    EntryKind kind = EntryKind::object;    // a back-reference's kind
    AbstractFactory* factory = nullptr;    // set by the caller to override the stream's
    bool log_missing = true;               // warn when the stream names no known factory
};

class Registry {
public:
    virtual ~Registry() = default;
    virtual void reset()
    {
        clear_objects();
        clear_factories();
    }
    virtual void clear_objects() = 0;
    virtual void clear_factories() = 0;
    // Writes the reference word; true when the caller must now write the body.
    virtual bool write_reference(OStream& out, const void* object, const char* factory_name, bool untracked) = 0;
    // Reads the reference word; true when a body follows (ref.factory then names its class).
    // False for null (ref.id 0) and for a back-reference (ref.object, ref.kind).
    virtual bool read_reference(IStream& in, ReadReference& ref) = 0;
    virtual void register_object(void* object, std::uint32_t id, EntryKind kind) = 0;
    virtual void forget_object(std::uint32_t id) = 0;
    virtual bool write_factory(OStream& out, const char* name) = 0;
    virtual AbstractFactory* read_factory(IStream& in, bool log_missing) = 0;
};

class BasicRegistry : public Registry {
public:
    static constexpr std::uint32_t null_id = 0;
    static constexpr std::uint32_t untracked_id = 1;
    static constexpr std::uint32_t max_factory_name_length = 0x1000;

    void clear_objects() override;
    void clear_factories() override;
    bool write_reference(OStream& out, const void* object, const char* factory_name, bool untracked) override;
    bool read_reference(IStream& in, ReadReference& ref) override;
    void register_object(void* object, std::uint32_t id, EntryKind kind) override;
    void forget_object(std::uint32_t id) override;

    // The name's id, or the number of names written plus 1 when it has none yet.
    std::uint32_t factory_id(const char* name) const;
    // Factory of a name read (ids from 1); null for a name without factory.
    AbstractFactory* factory_at(std::uint32_t id) const { return m_factories_by_id[id - 1]; }
    std::uint32_t factories_read() const { return static_cast<std::uint32_t>(m_factories_by_id.size()); }

protected:
    bool is_known_name(const char* name) const { return m_factory_ids.count(name) != 0; }
    // Writes the name's bytes and gives it the next id; false (logged) when the write failed.
    bool write_factory_name(OStream& out, const char* name, std::uint32_t length);
    AbstractFactory* read_factory_name(IStream& in, std::uint32_t length, bool log_missing);
    void invalid_factory_id(IStream& in, std::uint32_t id);

private:
    struct Entry {
        void* object = nullptr;
        EntryKind kind = EntryKind::object;
    };
    std::unordered_map<const void*, std::uint32_t> m_written;  // writing: address -> identity
    std::uint32_t m_next_id = 2;
    std::unordered_map<std::uint32_t, Entry> m_objects;  // reading: identity -> object
    std::vector<AbstractFactory*> m_factories_by_id;      // reading: names in order of reading
    std::unordered_map<std::string, std::uint32_t> m_factory_ids;  // writing: name -> id
};

// Current streams: a new name as 0, length, bytes; a known name as its id.
class Registry2 final : public BasicRegistry {
public:
    bool write_factory(OStream& out, const char* name) override;
    AbstractFactory* read_factory(IStream& in, bool log_missing) override;
};

// Legacy streams: a new name as length, bytes; a known name as 0, id.
class Registry1 final : public BasicRegistry {
public:
    bool write_factory(OStream& out, const char* name) override;
    AbstractFactory* read_factory(IStream& in, bool log_missing) override;
};

}  // namespace kovra::io
