#pragma once
// Building expected stream bytes in tests, field by field, little-endian.

#include "base/io/mem_buf.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kovra::game::core::testing {

struct Bytes {
    std::string data;

    Bytes& u8(std::uint8_t v)
    {
        data += static_cast<char>(v);
        return *this;
    }
    Bytes& u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    Bytes& f32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Bytes& text(std::string_view t)
    {
        u32(static_cast<std::uint32_t>(t.size()));
        data += t;
        return *this;
    }
    Bytes& raw(std::string_view t)
    {
        data += t;
        return *this;
    }
    // The stream header of a file written by the system.
    Bytes& header() { return raw("kovra::io::Stream").u32(2); }
    // A factory reference: a name's first use in the stream, or its id afterwards.
    Bytes& new_name(std::string_view name) { return u32(0).text(name); }
    // The counting block of a counted handle written for the first time: its identity, the
    // type text "long" (new or by id), 4 bytes of count 0.
    Bytes& new_block(std::uint32_t id, const Bytes& type_ref) { return u32(id).raw(type_ref.data).u32(4).u32(0); }
};

inline std::string contents(const io::MemBuf& buffer)
{
    return std::string(buffer.data(), buffer.size());
}

}  // namespace kovra::game::core::testing
