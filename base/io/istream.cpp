/*
 * Reads plain values, strings, memory blocks and whole object graphs from a stream buffer.
 * read_header comes first, because it settles the flags, the header size and the legacy registry
 * on which the other reads depend. read_object and read_block resolve a reference through the
 * registry, and only a first mention makes something new and fills it. Failures are gathered as
 * state bits, and setting one may throw if the exception mask asks for it, so cleanup must cover
 * both ways out. m_entries lists registered ids in order, which lets everything registered inside
 * a failed object be voided with it.
 */
#include "base/io/istream.h"

#include "base/objects/abstract_factory.h"
#include "base/objects/allocator.h"
#include "base/error_info.h"
#include "base/log/io_log.h"
#include "base/io/registry.h"
#include "base/io/stream_header.h"
#include "base/log/log.h"
#include "base/objects/ptr_ref.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace kovra::io {

static_assert(std::endian::native == std::endian::little, "the stream format is little-endian");

IStream::IStream(std::streambuf* buffer) : Stream(buffer)
{
    keep_usable_buffer_in(&m_usable_buffer, false);
}

IStream::~IStream()
{
    release_counting_blocks();
    // Withdraws the member's address given in the constructor before the member goes.
    keep_usable_buffer_in(nullptr, false);
}

// All or nothing for the caller: a short read fails, though the bytes that did arrive are already
// in the buffer.
bool IStream::read_through_buffer(void* buffer, std::size_t n)
{
    if (!reading_check())
        return false;
    if (n == 0)
        return true;
    const auto got = rdbuf()->sgetn(static_cast<char*>(buffer), static_cast<std::streamsize>(n));
    if (got < static_cast<std::streamsize>(n)) {
        set_state(end_of_data | failed);
        return false;
    }
    return true;
}

// A short read is not a failure here: asking for 8 bytes with 3 left returns 3 and sets
// end_of_data alone. With nothing left it returns 0 and sets failed as well.
std::size_t IStream::read_some(void* buffer, std::size_t n)
{
    if (!reading_check())
        return 0;
    const auto got = n ? rdbuf()->sgetn(static_cast<char*>(buffer), static_cast<std::streamsize>(n)) : 0;
    if (got <= 0 && n > 0)
        set_state(end_of_data | failed);
    else if (static_cast<std::size_t>(got) < n)
        set_state(end_of_data);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// False means the bytes are surely not there, or the position was lost. True may also mean that
// the buffer cannot tell, so callers must still check the read itself.
bool IStream::can_read(std::uint64_t n)
{
    std::streambuf* buffer = rdbuf();
    if (!buffer)
        return n == 0;
    const std::streamsize buffered = buffer->in_avail();
    if (buffered >= 0 && static_cast<std::uint64_t>(buffered) >= n)
        return true;
    // Ask the buffer for its end and come back relative (pack buffers cannot seek absolute).
    const std::streamoff here = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here < 0)
        return true;
    const std::streamoff end = buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    if (end < 0)
        return true;
    // The probe moved the position to the end; if it cannot be brought back, later reads would
    // take the wrong bytes, so the stream fails.
    if (buffer->pubseekoff(here - end, std::ios_base::cur, std::ios_base::in) != here) {
        set_state(failed);
        return false;
    }
    return end >= here && static_cast<std::uint64_t>(end - here) >= n;
}

// Leaves the same state as a read that ran past the end.
void IStream::refuse_claim()
{
    set_state(end_of_data | failed);
}

// A null string, an empty one and a failed read all leave the text empty; the state tells a
// failure from the rest.
IStream& IStream::read_string(std::string& text)
{
    text.clear();
    std::uint32_t length = 0;
    if (!read(&length, sizeof length) || length == no_string || length == 0)
        return *this;
    if (!can_read(length)) {
        refuse_claim();
        return *this;
    }
    // Grown as the bytes arrive, so a buffer that cannot tell its size still bounds the memory.
    constexpr std::size_t chunk = 64 * 1024;
    std::size_t done = 0;
    while (done < length) {
        // A length of 150000 is read as 65536, 65536 and 18928 bytes, so memory grows by at most
        // one chunk beyond what has arrived.
        const std::size_t step = std::min<std::size_t>(chunk, length - done);
        text.resize(done + step);
        if (!read(text.data() + done, step)) {
            text.clear();
            return *this;
        }
        done += step;
    }
    return *this;
}

IStream& IStream::read_wstring(std::u16string& text)
{
    text.clear();
    std::uint32_t count = 0;
    if (!read(&count, sizeof count) || count == no_string || count == 0)
        return *this;
    // The count is in 16-bit units. It is widened first because doubling can exceed 32 bits:
    // 0x90000000 units are 0x120000000 bytes.
    if (!can_read(std::uint64_t{count} * 2)) {
        refuse_claim();
        return *this;
    }
    constexpr std::size_t chunk = 32 * 1024;
    std::size_t done = 0;
    while (done < count) {
        const std::size_t step = std::min<std::size_t>(chunk, count - done);
        text.resize(done + step);
        if (!read(text.data() + done, step * 2)) {
            text.clear();
            return *this;
        }
        done += step;
    }
    return *this;
}

bool IStream::read_count(std::uint32_t& count, std::size_t min_element_size)
{
    // Stays 0 on each failure, so a caller that loops over the count does nothing.
    count = 0;
    std::uint32_t word = 0;
    if (!read(&word, sizeof word))
        return false;
    // The escape value says that the real count follows in a second word.
    if (word == count_escape && !read(&word, sizeof word))
        return false;
    // Each element is taken to need at least one byte, even if the caller gives 0, so a huge count
    // cannot pass unchecked. 1000 elements of at least 4 bytes need 4000 bytes left.
    if (word != 0 && !can_read(std::uint64_t{word} * std::max<std::size_t>(min_element_size, 1))) {
        refuse_claim();
        return false;
    }
    count = word;
    return true;
}

void IStream::read_header()
{
    std::streambuf* buffer = rdbuf();
    m_header_size = 0;
    // Remembered because a legacy stream has no header: the bytes probed below are then content
    // and must be read again.
    const std::streamoff p0 =
        buffer ? std::streamoff(buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in)) : -1;
    if (p0 < 0)
        set_flags(flags() & ~flag_length_prefix);
    // References start afresh with each header, so ids from earlier content must not be found.
    drop_registry_for_header();

    // The probe must not throw: a short or foreign start only means a legacy stream.
    const std::uint32_t saved_state = state();
    const std::uint32_t saved_mask = exceptions();
    // Only bad may still throw; the end_of_data and failed bits of a short probe stay silent.
    set_exceptions_quietly(saved_mask & bad);
    char signature[stream_signature_size];
    std::uint32_t header_flags = 0;
    // Each step runs only if the one before matched, so a foreign start is left after four bytes.
    bool current = read_some(signature, 4) == 4 && std::memcmp(signature, stream_signature, 4) == 0;
    current = current && read_some(signature + 4, stream_signature_size - 4) == stream_signature_size - 4 &&
              std::memcmp(signature, stream_signature, stream_signature_size) == 0;
    current = current && read_some(&header_flags, sizeof header_flags) == sizeof header_flags;
    restore_state_quietly(saved_state);
    set_exceptions_quietly(saved_mask);

    if (current) {
        header_flags &= ~std::uint32_t{0x1};
        // Whether bodies carry a length is decided by the header alone; other flags already set
        // are kept.
        set_flags((flags() & ~flag_length_prefix) | header_flags);
        m_header_size = stream_header_size;
        return;
    }
    restore_state_quietly(buffer ? 0 : bad);
    begin_legacy();
    set_flags(flags() & ~flag_length_prefix);
    // Goes back to where the probe began; without that the legacy content would be read from its
    // middle.
    if (!buffer || p0 < 0 || buffer->pubseekpos(p0, std::ios_base::in) != p0) {
        const TextualErrorInfo cause("Failed to open legacy stream.");
        fail_with(cause);
    }
}

void IStream::drop_registry_for_header()
{
    m_legacy = false;
    own_registry(nullptr);
    m_entries.clear();
    // Holds an index into m_entries, so it cannot outlive the list.
    m_last_made = LastMade{};
}

void IStream::begin_legacy()
{
    m_legacy = true;
    own_registry(std::make_unique<Registry1>());
    m_entries.clear();
    m_last_made = LastMade{};
}

void IStream::reset()
{
    Stream::reset();
    release_counting_blocks();
    m_entries.clear();
    m_last_made = LastMade{};
    m_skipped_objects = 0;
}

// The extra weak count keeps the block alive until the stream lets go. The result is true for the
// first handle of an object, or when there is no object; the set also tells the cleanup paths
// which objects a handle owns.
bool IStream::keep_counting_block(PtrRefs* block, const void* object)
{
    ++block->weak_count;
    m_counting_blocks.push_back(block);
    return !object || m_handle_objects.insert(object).second;
}

void IStream::release_counting_blocks()
{
    for (PtrRefs* block : m_counting_blocks)
        if (--block->weak_count <= 0)
            block->destroy();  // no handle took it: its object was never the block's to dispose
    m_counting_blocks.clear();
    m_handle_objects.clear();
}

// Sets object_lost and nothing else; a caller that cannot go on from here sets failed itself, as
// read_block does.
void IStream::refuse_reference(const char* what)
{
    io_error_log << "Object reference refused: " << what << std::endl;
    set_state(object_lost);
}

bool IStream::skip_bytes(std::uint32_t length)
{
    // The claim is checked first because seeking past the end of a file can succeed.
    if (!can_read(length) || !seekg(length, std::ios_base::cur)) {
        io_error_log << "Seek failed while skipping data." << std::endl;
        set_state(failed);
        return false;
    }
    return true;
}

bool IStream::skip_body()
{
    // Without length prefixes there is no telling where the unknown body ends, so the stream
    // cannot go on.
    if (!(flags() & flag_length_prefix)) {
        io_error_log << "Failed to skip object." << std::endl;
        set_state(failed);
        return false;
    }
    std::uint32_t length = 0;
    if (!read(&length, sizeof length))
        return false;
    if (length == no_string) {
        io_error_log << "Data length is not available for skipping." << std::endl;
        set_state(failed);
        return false;
    }
    return skip_bytes(length);
}

void IStream::discard_last_object(const void* identity)
{
    // Taken out at once, so the same object cannot be discarded twice.
    const LastMade last = std::exchange(m_last_made, LastMade{});
    // Goes ahead only if the caller means the object read last, compared by most-derived address,
    // and no handle has taken ownership of it.
    if (!last.object || dynamic_cast<const void*>(last.object) != identity || m_handle_objects.count(identity))
        return;
    // What its body registered may be owned by it: those identities stand for null too.
    Registry& registry = default_registry();
    for (std::size_t i = last.first_entry; i < m_entries.size(); ++i)
        registry.register_object(nullptr, m_entries[i].id, m_entries[i].kind);
    // Deletes through the pointer that create_obj returned, which may differ from the Object
    // pointer.
    last.factory->delete_obj(last.made);
}

void IStream::remember(void* object, std::uint32_t id, EntryKind kind)
{
    default_registry().register_object(object, id, kind);
    if (id != BasicRegistry::untracked_id)
        m_entries.push_back(Entry{id, kind});
}

// Returns null for a null reference, a skipped or refused object and a failed read. accepts is
// asked before an object is handed out, both for new ones and for those already known.
Object* IStream::read_object(AbstractFactory* given, ObjectCheck accepts)
{
    m_last_made = LastMade{};
    Registry& registry = default_registry();
    ReadReference ref;
    ref.factory = given;
    if (!registry.read_reference(*this, ref)) {
        if (ref.id == BasicRegistry::null_id)
            return nullptr;
        if (ref.kind != EntryKind::object) {
            refuse_reference("a raw block read as an object");
            return nullptr;
        }
        // May be null: the id of an object that was skipped or discarded is registered that way.
        auto* known = static_cast<Object*>(ref.object);
        if (known && accepts && !accepts(*known)) {
            refuse_reference("an object of another class than expected");
            return nullptr;
        }
        return known;
    }

    AbstractFactory* factory = ref.factory;
    if (!factory) {
        if (skip_body()) {
            // The id is entered as null; otherwise its next mention would be taken for a first one
            // and a body expected after it.
            registry.register_object(nullptr, ref.id, EntryKind::object);
            ++m_skipped_objects;
            io_warning_log << "Object skipped." << std::endl;
        } else {
            set_state(object_lost);
        }
        return nullptr;
    }

    const bool framed = (flags() & flag_length_prefix) != 0;
    std::uint32_t length = 0;
    if (framed && !read(&length, sizeof length))
        return nullptr;
    // Taken after the length word, so that end - start below covers the body alone.
    const std::int64_t start = framed ? tellg() : -1;

    void* made = factory->create_obj();
    Object* object = factory->as_object(made);
    if (!object || (accepts && !accepts(*object))) {
        // Named in the stream as a class the caller cannot take: passed over, never cast.
        factory->delete_obj(made);
        io_error_log << "Object: " << factory->name() << " - not of the expected class" << std::endl;
        // The length word has already been read when framed, so skip_body, which reads one itself,
        // would take body bytes for a length.
        const bool skipped = framed ? length != no_string && skip_bytes(length) : skip_body();
        if (skipped)
            registry.register_object(nullptr, ref.id, EntryKind::object);
        set_state(object_lost);
        return nullptr;
    }

    const std::size_t first_entry = m_entries.size();
    // Registered before loading, so a cycle back to this object finds it instead of making
    // another.
    remember(object, ref.id, EntryKind::object);  // its body may refer to it
    try {
        object->load(*this);
    } catch (...) {
        // Errors during this cleanup are swallowed, so the caller gets the exception that load
        // threw.
        try {
            registry.forget_object(ref.id);
            // What its body registered may be owned by it and go with it.
            for (std::size_t i = first_entry + 1; i < m_entries.size(); ++i)
                registry.register_object(nullptr, m_entries[i].id, m_entries[i].kind);
        } catch (...) {
        }
        // A handle made while loading owns it now; destroying it here would destroy it twice.
        if (!m_handle_objects.count(dynamic_cast<const void*>(object)))
            factory->delete_obj(made);
        throw;
    }

    if (framed && start >= 0) {
        const std::int64_t end = tellg();
        // With start at 100, a length of 40 and end at 136, the body took 36 bytes and is reported
        // as loaded less than must.
        if (end >= 0 && end - start != static_cast<std::int64_t>(length)) {
            kovra::error_log << "Object: " << factory->name() << " - "
                             << (end - start > static_cast<std::int64_t>(length) ? "loaded more than must"
                                                                                 : "loaded less than must")
                             << std::endl;
            // Set before set_state because discard_last_object works from it when that throws.
            m_last_made = LastMade{object, made, factory, first_entry};
            try {
                set_state(bad | failed);
            } catch (...) {
                discard_last_object(dynamic_cast<const void*>(object));  // nobody else has it yet
                throw;
            }
        }
    }
    // Set only after load, since objects read inside the body overwrite m_last_made.
    m_last_made = LastMade{object, made, factory, first_entry};
    return object;
}

void* IStream::read_block(AbstractFactory* factory)
{
    Registry& registry = default_registry();
    // Raw and factory blocks are kept apart because their memory is released in different ways.
    const EntryKind kind = factory ? EntryKind::factory_block : EntryKind::raw_block;
    ReadReference ref;
    ref.factory = factory;
    ref.log_missing = false;  // a block's type text ("long") names no factory
    if (!registry.read_reference(*this, ref)) {
        if (ref.id == BasicRegistry::null_id)
            return nullptr;
        if (ref.kind != kind) {
            refuse_reference("a block of another kind than expected");
            return nullptr;
        }
        return ref.object;
    }
    std::uint32_t size = 0;
    if (!read(&size, sizeof size))
        return nullptr;
    void* memory = nullptr;
    if (factory) {
        // The bytes are read straight over the created object, so any other size would overrun it
        // or leave part unfilled.
        if (size != factory->object_size()) {
            refuse_reference("a block of another size than expected");
            set_state(failed);
            return nullptr;
        }
        memory = factory->create_obj();
    } else {
        if (!can_read(size)) {
            refuse_claim();
            return nullptr;
        }
        memory = Allocator::allocate(size);
    }
    // Returns the memory to whichever maker it came from, for a failed read and a thrown one
    // alike.
    const auto give_back = [&] {
        if (factory)
            factory->delete_obj(memory);
        else
            Allocator::deallocate(memory);
    };
    try {
        if (!read(memory, size)) {
            give_back();
            return nullptr;
        }
    } catch (...) {
        give_back();
        throw;
    }
    // Registered only when filled; unlike an object's body, a block's bytes are not read for
    // references.
    remember(memory, ref.id, kind);
    return memory;
}

// Counts from the start of the buffer, header included, so the value goes back through
// seekg(position), not through an offset from beg.
std::int64_t IStream::tellg()
{
    if (!rdbuf() || (state() & failed))
        return -1;
    return rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
}

bool IStream::seekg(std::int64_t offset, std::ios_base::seekdir direction)
{
    if (!rdbuf() || (state() & failed))
        return false;
    // Offsets from the beginning count from the end of the header: with a header of 12 bytes,
    // offset 0 lands on 12.
    if (direction == std::ios_base::beg)
        offset += m_header_size;
    return rdbuf()->pubseekoff(offset, direction, std::ios_base::in) >= 0;
}

bool IStream::seekg(std::int64_t position)
{
    if (!rdbuf() || (state() & failed))
        return false;
    return rdbuf()->pubseekpos(position, std::ios_base::in) == position;
}

}  // namespace kovra::io
