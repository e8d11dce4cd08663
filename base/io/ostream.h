#pragma once
// The writing side of an object stream: bytes, strings, counts, the stream header and (with
// the registry) objects and raw blocks. A failed stream writes nothing until it is cleared.

#include "base/io/buffer_window.h"
#include "base/io/object.h"
#include "base/io/stream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kovra::io {

class OStream : public virtual Stream {
public:
    explicit OStream(std::streambuf* buffer = nullptr);
    ~OStream() override;
    OStream(const OStream&) = delete;
    OStream& operator=(const OStream&) = delete;

    // Hands n bytes to the buffer; false (end of data | failed) when not all were taken.
    bool write(const void* bytes, std::size_t n)
    {
        // A small value that fits the buffer's put area is copied there without calls.
        if (std::streambuf* buffer = m_usable_buffer)
            if (char* to = BufferWindow::put_room(*buffer, n)) {
                std::memcpy(to, bytes, n);
                BufferWindow::put_done(*buffer, n);
                return true;
            }
        return write_through_buffer(bytes, n);
    }
    // u32 length then the bytes; a length the word cannot hold fails the stream.
    OStream& write_string(const char* text, std::size_t length);
    // u32 count then the units, little-endian.
    OStream& write_wstring(const char16_t* text, std::size_t count);
    // A container's element count.
    OStream& write_count(std::uint64_t count);

    // An object: the reference word, and for its first writing the factory reference, the
    // body length (when the stream frames bodies) and the body from its save. An object
    // written before is written as its identity alone; an untracked one always in full.
    void write_object(const Object* object, const char* type_text, bool untracked = false);
    // The same, named by the name its class was registered under (factory.h).
    void write_object(const Object* object, bool untracked = false);
    // A raw block of memory shared by identity: reference word, type text, byte count, bytes.
    void write_block(const void* memory, std::uint32_t size, const char* type_text, bool untracked = false);

    // Writes the stream header: the signature and the flags word (length prefix cleared
    // first when the buffer cannot tell its position).
    void write_header();
    std::uint32_t header_size() const { return m_header_size; }

    // The buffer's output position, or -1.
    std::int64_t tellp();
    bool seekp(std::int64_t position);

private:
    bool write_through_buffer(const void* bytes, std::size_t n);
    void save_body(const Object& object);

    std::uint32_t m_header_size = 0;
    std::streambuf* m_usable_buffer = nullptr;  // usable_buffer(), kept up to date by the stream
};

}  // namespace kovra::io
