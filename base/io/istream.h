#pragma once
// The reading side of an object stream: bytes, strings, counts, the stream header and (with
// the registry) objects and raw blocks. Every read runs the reading check first; a read that
// comes short sets end of data and failed, which throws when the exception mask asks for it.

#include "base/io/stream.h"

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>

namespace kovra::io {

class IStream : public virtual Stream {
public:
    explicit IStream(std::streambuf* buffer = nullptr);
    ~IStream() override;

    // n bytes or failure (end of data | failed); true when all n arrived.
    bool read(void* buffer, std::size_t n);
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
    void drop_registry_for_header();
    void begin_legacy();

    std::uint32_t m_header_size = 0;
    bool m_legacy = false;
};

}  // namespace kovra::io
