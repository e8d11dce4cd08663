#pragma once
// The stream header: 17 signature characters and a 32-bit flags word.

#include <cstdint>

namespace kovra::io {

inline constexpr char stream_signature[] = "kovra::io::Stream";
inline constexpr std::uint32_t stream_signature_size = 17;
inline constexpr std::uint32_t stream_header_size = stream_signature_size + 4;
static_assert(sizeof stream_signature == stream_signature_size + 1);

// Marks a container count that does not fit: the real count follows as a second word.
inline constexpr std::uint32_t count_escape = 0xFFFFFFFE;
// A string length that readers take as an empty string; writers never write it.
inline constexpr std::uint32_t no_string = 0xFFFFFFFF;

}  // namespace kovra::io
