#pragma once
// The reading side of an object stream: bytes, strings, counts, the stream header and (with
// the registry) objects and raw blocks. Every read runs the reading check first; a read that
// comes short sets end of data and failed, which throws when the exception mask asks for it.

#include "base/io/buffer_window.h"
#include "base/io/object.h"
#include "base/io/registry.h"
#include "base/io/stream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace kovra {
class AbstractFactory;
class PtrRefs;
}  // namespace kovra

namespace kovra::io {

// Whether an object read is of the class the caller expects.
using ObjectCheck = bool (*)(const Object&);

class IStream : public virtual Stream {
public:
    explicit IStream(std::streambuf* buffer = nullptr);
    ~IStream() override;
    IStream(const IStream&) = delete;
    IStream& operator=(const IStream&) = delete;

    // n bytes or failure (end of data | failed); true when all n arrived.
    bool read(void* buffer, std::size_t n)
    {
        // A small value that lies in the buffer's get area is copied from there without calls.
        if (std::streambuf* from = m_usable_buffer)
            if (const char* at = BufferWindow::get_room(*from, n)) {
                std::memcpy(buffer, at, n);
                BufferWindow::get_done(*from, n);
                return true;
            }
        return read_through_buffer(buffer, n);
    }
    // Up to n bytes: a short read sets end of data only, none at all end of data | failed.
    std::size_t read_some(void* buffer, std::size_t n);

    // 8-bit string: u32 length then the bytes (0xFFFFFFFF: empty). Cleared first.
    IStream& read_string(std::string& text);
    // 16-bit string: u32 count then the little-endian units. Cleared first.
    IStream& read_wstring(std::u16string& text);
    // A container's element count (0xFFFFFFFE: the count follows in a second word). A count
    // larger than the bytes left allow at min_element_size bytes each fails the stream.
    bool read_count(std::uint32_t& count, std::size_t min_element_size = 1);

    // Reads the stream header, or recognises a legacy stream and rewinds to its first byte.
    void read_header();
    // The header's size: the origin of offsets from the beginning (0 without header).
    std::uint32_t header_size() const { return m_header_size; }

    // An object: null for a null reference; a back-reference gives the object read before.
    // The class comes from the stream's factory reference unless a factory is given; an
    // object without factory is skipped by its body length. An object that `accepts` refuses
    // is skipped too and marks the stream "object lost": never a wrong cast.
    Object* read_object(AbstractFactory* factory = nullptr, ObjectCheck accepts = nullptr);
    template <class T>
    T* read_object(AbstractFactory* factory = nullptr)
    {
        static_assert(std::is_base_of_v<Object, T>, "objects in streams derive from kovra::io::Object");
        if constexpr (std::is_same_v<T, Object>) {
            return read_object(factory, nullptr);
        } else {
            Object* object =
                read_object(factory, [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; });
            return dynamic_cast<T*>(object);
        }
    }
    // How many objects were passed over for want of a factory since the stream was made or reset
    // (their reads answered null and the stream stayed good): for readers that need every object.
    std::uint32_t skipped_objects() const { return m_skipped_objects; }
    // A raw block: memory made by the factory (exactly its object_size bytes) or, without
    // one, from kovra::Allocator (the caller frees it with kovra::Allocator::deallocate).
    void* read_block(AbstractFactory* factory = nullptr);

    // Identities start over; counting blocks the stream made are let go.
    void reset() override;
    // A counting block made while reading a handle: kept (one weak count) until the stream
    // is reset or ends, and its object is no longer the stream's to destroy. False when the
    // object has a counting block already: a damaged stream, the new block must own nothing.
    bool keep_counting_block(PtrRefs* block, const void* object);

    // A reference that cannot stand for what the caller reads: logged, "object lost".
    void refuse_reference(const char* what);
    // Destroys the object the last read_object made, when it is the given one and no handle
    // owns it; its identity then stands for null. For readers that refuse what they read.
    void discard_last_object(const void* identity);

    // The buffer's input position, or -1 without buffer or on a failed stream.
    std::int64_t tellg();
    // From the beginning the offset counts from the data origin; false when the buffer refuses.
    bool seekg(std::int64_t offset, std::ios_base::seekdir direction);
    bool seekg(std::int64_t position);  // an absolute position from tellg

    // True when the header probe found no header: no body lengths, the legacy factory encoding.
    bool is_legacy() const { return m_legacy; }

    // True when at least n more bytes can be read, as far as the buffer can tell; a buffer
    // that cannot tell answers true and the reads themselves come short.
    bool can_read(std::uint64_t n);

protected:
    void set_header_size(std::uint32_t size) { m_header_size = size; }
    // A length or count that the bytes left cannot hold: end of data | failed, nothing read.
    void refuse_claim();

private:
    bool read_through_buffer(void* buffer, std::size_t n);
    void drop_registry_for_header();
    void begin_legacy();
    void release_counting_blocks();
    // Passes over a body whose factory is missing; false (logged, failed) when it cannot.
    bool skip_body();
    bool skip_bytes(std::uint32_t length);

    std::streambuf* m_usable_buffer = nullptr;  // usable_buffer(), kept up to date by the stream
    std::uint32_t m_header_size = 0;
    bool m_legacy = false;
    std::uint32_t m_skipped_objects = 0;
    void remember(void* object, std::uint32_t id, EntryKind kind);

    struct LastMade {
        Object* object = nullptr;
        void* made = nullptr;
        AbstractFactory* factory = nullptr;
        std::size_t first_entry = 0;  // its own entry in m_entries, then those of its body
    } m_last_made;
    struct Entry {
        std::uint32_t id;
        EntryKind kind;
    };
    std::vector<Entry> m_entries;  // identities in the order they were registered
    std::vector<PtrRefs*> m_counting_blocks;
    std::unordered_set<const void*> m_handle_objects;
};

}  // namespace kovra::io
