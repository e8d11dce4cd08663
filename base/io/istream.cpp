#include "base/io/istream.h"

#include "base/error_info.h"
#include "base/io/stream_header.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kovra::io {

static_assert(std::endian::native == std::endian::little, "the stream format is little-endian");

IStream::IStream(std::streambuf* buffer) : Stream(buffer)
{
}

IStream::~IStream() = default;

bool IStream::read(void* buffer, std::size_t n)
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
    if (buffer->pubseekoff(here - end, std::ios_base::cur, std::ios_base::in) != here) {
        set_state(failed);
        return false;
    }
    return end >= here && static_cast<std::uint64_t>(end - here) >= n;
}

void IStream::refuse_claim()
{
    set_state(end_of_data | failed);
}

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
    count = 0;
    std::uint32_t word = 0;
    if (!read(&word, sizeof word))
        return false;
    if (word == count_escape && !read(&word, sizeof word))
        return false;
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
    const std::streamoff p0 =
        buffer ? std::streamoff(buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in)) : -1;
    if (p0 < 0)
        set_flags(flags() & ~flag_length_prefix);
    drop_registry_for_header();

    // The probe must not throw: a short or foreign start only means a legacy stream.
    const std::uint32_t saved_state = state();
    const std::uint32_t saved_mask = exceptions();
    set_exceptions_quietly(saved_mask & bad);
    char signature[stream_signature_size];
    std::uint32_t header_flags = 0;
    bool current = read_some(signature, 4) == 4 && std::memcmp(signature, stream_signature, 4) == 0;
    current = current && read_some(signature + 4, stream_signature_size - 4) == stream_signature_size - 4 &&
              std::memcmp(signature, stream_signature, stream_signature_size) == 0;
    current = current && read_some(&header_flags, sizeof header_flags) == sizeof header_flags;
    restore_state_quietly(saved_state);
    set_exceptions_quietly(saved_mask);

    if (current) {
        header_flags &= ~std::uint32_t{0x1};
        set_flags((flags() & ~flag_length_prefix) | header_flags);
        m_header_size = stream_header_size;
        return;
    }
    restore_state_quietly(buffer ? 0 : bad);
    begin_legacy();
    set_flags(flags() & ~flag_length_prefix);
    if (!buffer || p0 < 0 || buffer->pubseekpos(p0, std::ios_base::in) != p0) {
        const TextualErrorInfo cause("Failed to open legacy stream.");
        fail_with(cause);
    }
}

void IStream::drop_registry_for_header()
{
    m_legacy = false;
}

void IStream::begin_legacy()
{
    m_legacy = true;
}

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
