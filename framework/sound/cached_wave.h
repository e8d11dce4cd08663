#pragma once
// The cache of decoded sounds: a sound that had to be decoded is written back as a wave file
// below the common data folder, with a "dep " chunk naming its source and the source's
// last-write time (the cache is stale once that time changes) and an "xor " chunk whose key
// masks the sample bytes.

#include "platform/wave_format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tulo {

// The key byte the writer uses (readers take the key from the file).
constexpr std::uint8_t kCachedWaveKey = 0x5A;

// The cache file of a sound path (no extension): dataFolder + "cached/" + path + ".wav".
// Empty (no cache) for a path of 2 characters or fewer, one starting with a separator, one
// with a drive letter, or one that climbs out with a ".." part.
[[nodiscard]] std::string CachedWaveName(const std::string& dataFolder, const std::string& path);

// The file's last-write time as a FILETIME (100 ns steps since 1601); false, with 0, when it
// cannot be found on disk (files inside pack files included).
bool GetFileWriteTime(const std::string& name, std::uint64_t* time);

// The bytes of a cached wave file.
[[nodiscard]] std::string EncodeCachedWave(const platform::WaveFormat& format, const std::uint8_t* samples,
                                           std::uint32_t bytes, const std::string& sourceName, std::uint64_t sourceTime,
                                           std::uint8_t key);

// The bytes of a plain wave file: "fmt " and "data" only.
[[nodiscard]] std::string EncodePlainWave(const platform::WaveFormat& format, const std::uint8_t* samples,
                                          std::uint32_t bytes);

}  // namespace Tulo
