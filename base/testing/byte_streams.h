#pragma once
// Object streams over bytes in memory for the record tests of every layer: write into a string,
// read from one, and compose expected bytes field by field. Header-only.

#include "base/io/istream.h"
#include "base/io/ostream.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace kovra::testing {

// Writes through an OStream and hands back the bytes written.
class BytesOut {
public:
    BytesOut() : m_out(&m_buffer) {}
    io::OStream& stream() { return m_out; }
    [[nodiscard]] std::string bytes() const { return m_buffer.str(); }

private:
    std::stringbuf m_buffer{std::ios_base::out};
    io::OStream m_out;
};

// Reads given bytes through an IStream that fails quietly (no exceptions) unless asked.
class BytesIn {
public:
    explicit BytesIn(std::string bytes, std::uint32_t mask = 0)
        : m_buffer(std::move(bytes), std::ios_base::in), m_in(&m_buffer)
    {
        m_in.set_exceptions(mask);
    }
    io::IStream& stream() { return m_in; }

private:
    std::stringbuf m_buffer;
    io::IStream m_in;
};

// Little-endian bytes of plain values, appended in order.
class Bytes {
public:
    Bytes& u8(std::uint8_t v) { return raw(&v, 1); }
    Bytes& u32(std::uint32_t v) { return raw(&v, 4); }
    Bytes& i32(std::int32_t v) { return raw(&v, 4); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& text(const std::string& s) { m_bytes += s; return *this; }
    [[nodiscard]] const std::string& str() const { return m_bytes; }
    [[nodiscard]] std::size_t size() const { return m_bytes.size(); }

private:
    Bytes& raw(const void* p, std::size_t n)
    {
        m_bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string m_bytes;
};

}  // namespace kovra::testing
