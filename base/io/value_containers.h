#pragma once
// Containers of plain values in object streams: u32 values (indices and the like) and 8-bit
// strings, written and read element by element with the container rules of stream_values.h.

#include "base/io/stream_values.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <type_traits>
#include <vector>

namespace kovra::io {

// A vector of u32 values moves as blocks of its bytes: the same bytes, counts and failures as
// value by value, without a call and a stored buffer position per value.
template <class Container>
inline constexpr bool kU32Blocks = std::is_same_v<Container, std::vector<std::uint32_t>>;

template <class Container>
OStream& write_u32_container(OStream& out, const Container& values)
{
    if constexpr (kU32Blocks<Container>) {
        out.write_count(values.size());
        if (out && !values.empty())
            out.write(values.data(), values.size() * sizeof(std::uint32_t));
        return out;
    }
    return write_container(out, values, [](OStream& o, std::uint32_t v) { write_u32(o, v); });
}

template <class Container>
IStream& read_u32_container(IStream& in, Container& values)
{
    if constexpr (kU32Blocks<Container>) {
        values.clear();
        std::uint32_t count = 0;
        if (!in.read_count(count, sizeof(std::uint32_t)) || count == 0)
            return in;
        // A block at a time, so that a count the bytes do not back grows the vector only as far
        // as values arrive.
        constexpr std::size_t block = 4096;
        while (values.size() < count) {
            const std::size_t start = values.size();
            const std::size_t wanted = std::min<std::size_t>(count - start, block);
            values.resize(start + wanted);
            const std::size_t got = in.read_some(values.data() + start, wanted * sizeof(std::uint32_t));
            values.resize(start + got / sizeof(std::uint32_t));
            if (got < wanted * sizeof(std::uint32_t)) {
                in.set_state(Stream::end_of_data | Stream::failed);
                break;
            }
        }
        return in;
    }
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
