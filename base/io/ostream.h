#pragma once
// The writing side of an object stream: bytes, strings, counts, the stream header and (with
// the registry) objects and raw blocks. A failed stream writes nothing until it is cleared.

#include "base/io/stream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kovra::io {

class OStream : public virtual Stream {
public:
    explicit OStream(std::streambuf* buffer = nullptr);
    ~OStream() override;

    // Hands n bytes to the buffer; false (end of data | failed) when not all were taken.
    bool write(const void* bytes, std::size_t n);
    // u32 length then the bytes; a length the word cannot hold fails the stream.
    OStream& write_string(const char* text, std::size_t length);
    // u32 count then the units, little-endian.
    OStream& write_wstring(const char16_t* text, std::size_t count);
    // A container's element count.
    OStream& write_count(std::uint64_t count);

    // Writes the stream header: the signature and the flags word (length prefix cleared
    // first when the buffer cannot tell its position).
    void write_header();
    std::uint32_t header_size() const { return m_header_size; }

    // The buffer's output position, or -1.
    std::int64_t tellp();
    bool seekp(std::int64_t position);

private:
    std::uint32_t m_header_size = 0;
};

}  // namespace kovra::io
