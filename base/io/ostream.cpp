/*
 * Turns values into the stream's byte layout. Strings and blocks put a size word before their
 * data, and the data follows only if that word was written. Objects first pass through the
 * registry, which decides whether a body follows; the body comes from the object's own save, which
 * may write further objects to the same stream. Failures go into the stream state, and tellp
 * answers -1 once the stream has failed.
 */
#include "base/io/ostream.h"

#include "base/objects/abstract_factory.h"
#include "base/exception.h"
#include "base/log/log.h"
#include "base/io/registry.h"
#include "base/io/stream_header.h"

#include <typeinfo>

namespace kovra::io {

OStream::OStream(std::streambuf* buffer) : Stream(buffer)
{
    keep_usable_buffer_in(&m_usable_buffer, true);
}

OStream::~OStream()
{
    // Stream is a virtual base and outlives m_usable_buffer, so it must stop updating that member
    // before it goes.
    keep_usable_buffer_in(nullptr, true);
}

bool OStream::write_through_buffer(const void* bytes, std::size_t n)
{
    if (!writing_check())
        return false;
    if (n == 0)
        return true;
    const auto put = rdbuf()->sputn(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
    if (put < static_cast<std::streamsize>(n)) {
        set_state(end_of_data | failed);
        return false;
    }
    return true;
}

OStream& OStream::write_string(const char* text, std::size_t length)
{
    if (length >= no_string) {  // the length word cannot say it
        if (writing_check())
            set_state(failed);
        return *this;
    }
    const auto word = static_cast<std::uint32_t>(length);
    if (write(&word, sizeof word))
        write(text, length);
    return *this;
}

OStream& OStream::write_wstring(const char16_t* text, std::size_t count)
{
    if (count >= no_string) {
        if (writing_check())
            set_state(failed);
        return *this;
    }
    const auto word = static_cast<std::uint32_t>(count);
    // Units take two bytes each: 3 units give a word of 3 and then 6 bytes.
    if (write(&word, sizeof word))
        write(text, count * 2);
    return *this;
}

OStream& OStream::write_count(std::uint64_t count)
{
    if (count > 0xFFFFFFFFu) {  // no format can say it
        if (writing_check())
            set_state(failed);
    } else if (count >= count_escape) {
        // Counts from 0xFFFFFFFE up take two words: 0xFFFFFFFF is written as 0xFFFFFFFE,
        // 0xFFFFFFFF, while 5 stays a single word.
        const std::uint32_t words[2] = {count_escape, static_cast<std::uint32_t>(count)};
        write(words, sizeof words);
    } else {
        const auto word = static_cast<std::uint32_t>(count);
        write(&word, sizeof word);
    }
    return *this;
}

void OStream::save_body(const Object& object)
{
    try {
        object.save(*this);
    } catch (...) {
        // Marked quietly so that the exception from save, not one raised by the state change,
        // reaches the caller.
        restore_state_quietly(state() | bad | failed);
        throw;
    }
}

void OStream::write_object(const Object* object, bool untracked)
{
    const std::string* name = object ? AbstractFactory::registered_name(typeid(*object)) : nullptr;
    if (object && !name)
        kovra::error_log << "Object: " << readable_type_name(typeid(*object)) << " - no factory registered"
                         << std::endl;
    write_object(object, name ? name->c_str() : "", untracked);
}

void OStream::write_object(const Object* object, const char* type_text, bool untracked)
{
    // The cast gives the address of the complete object, so one object reached through different
    // base classes keeps one identity.
    const void* identity = object ? dynamic_cast<const void*>(object) : nullptr;
    if (!default_registry().write_reference(*this, identity, type_text, untracked))
        return;
    if (!(flags() & flag_length_prefix)) {
        save_body(*object);
        return;
    }
    // The body length is patched in once the body is written.
    const std::int64_t start = tellp();
    const std::uint32_t placeholder = no_string;
    if (!write(&placeholder, sizeof placeholder))
        return;
    save_body(*object);
    const std::int64_t end = tellp();
    // The 4 is the length word itself: start 100 and end 124 give a body of 20. A stream that
    // failed during save has end -1 and stops here, with the placeholder left in place.
    if (start < 0 || end < start + 4 || end - start - 4 > 0xFFFFFFFEll || !seekp(start)) {
        set_state(object_lost);
        return;
    }
    const auto length = static_cast<std::uint32_t>(end - start - 4);
    write(&length, sizeof length);
    // Back to the end, or the next write would overwrite the body just written.
    if (!seekp(end))
        set_state(failed);
}

void OStream::write_block(const void* memory, std::uint32_t size, const char* type_text, bool untracked)
{
    if (!default_registry().write_reference(*this, memory, type_text, untracked))
        return;
    if (write(&size, sizeof size))
        write(memory, size);
}

void OStream::write_header()
{
    const std::int64_t start = tellp();
    // Patching body lengths needs a known position, so the flag is cleared before the flags word
    // is taken and written; the header then matches the bodies.
    if (start < 0)
        set_flags(flags() & ~flag_length_prefix);
    const std::uint32_t header_flags = flags();
    if (write(stream_signature, stream_signature_size))
        write(&header_flags, sizeof header_flags);
    const std::int64_t end = tellp();
    m_header_size = start >= 0 && end >= start ? static_cast<std::uint32_t>(end - start) : 0;
}

std::int64_t OStream::tellp()
{
    if (!rdbuf() || (state() & failed))
        return -1;
    return rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::out);
}

bool OStream::seekp(std::int64_t position)
{
    if (!rdbuf() || (state() & failed))
        return false;
    return rdbuf()->pubseekpos(position, std::ios_base::out) == position;
}

}  // namespace kovra::io
