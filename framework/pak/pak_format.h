#pragma once
// The pack file format, shared by the reader and the writer. Every byte of the file is
// stored XOR-ed with kPakKey. After descrambling (integers little-endian):
//   u32 signature, u32 version (0),
//   entries { u8 flags, u8 name length, name, u32 size, u64 last-write FILETIME },
//   u8 flags with bit 7 set (end of directory),
//   the entries' bytes one after the other in directory order.
// Entry names are upper-case with "\" between folders.

#include <cstdint>
#include <string>

namespace Tulo {

constexpr std::uint32_t kPakSignature = 0xBAC04AC0u;
constexpr std::uint32_t kPakVersion = 0;
constexpr std::uint8_t kPakKey = 0xF7;
constexpr std::uint8_t kPakEndOfDirectory = 0x80;
constexpr std::uint32_t kFileAttributeDirectory = 0x10;
constexpr std::uint32_t kFileAttributeArchive = 0x20;
// A FILETIME counts 100 ns from 1601; this is 1 January 1970.
constexpr std::int64_t kFileTimeOfUnixEpoch = 116444736000000000;

// A name as pack entries are keyed: "\" between folders, ASCII letters upper-cased.
[[nodiscard]] std::string PakEntryKey(const std::string& name);

}  // namespace Tulo
