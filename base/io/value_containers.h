#pragma once
// Containers of plain values in object streams: u32 values (indices and the like) and 8-bit
// strings, written and read element by element with the container rules of stream_values.h.

#include "base/io/stream_values.h"

#include <cstdint>
#include <string>

namespace kovra::io {

template <class Container>
OStream& write_u32_container(OStream& out, const Container& values)
{
    return write_container(out, values, [](OStream& o, std::uint32_t v) { write_u32(o, v); });
}

template <class Container>
IStream& read_u32_container(IStream& in, Container& values)
{
    return read_container(
        in, values,
        [](IStream& i) {
            std::uint32_t v = 0;
            read_u32(i, v);
            return v;
        },
        4);
}

template <class Container>
OStream& write_string_container(OStream& out, const Container& texts)
{
    return write_container(out, texts, [](OStream& o, const std::string& t) { write_string(o, t); });
}

template <class Container>
IStream& read_string_container(IStream& in, Container& texts)
{
    return read_container(
        in, texts,
        [](IStream& i) {
            std::string t;
            i.read_string(t);
            return t;
        },
        4);
}

}  // namespace kovra::io
