/*
 * Names, dates and builds the wave files that store decoded sounds. CachedWaveName maps a sound
 * path to its cache file or refuses it with an empty string, GetFileWriteTime gives the source
 * time that is stored and later compared, and the two Encode functions build a whole file in
 * memory as a string. Numbers are written byte by byte, low byte first, whatever the machine's own
 * order.
 */
#include "framework/sound/cached_wave.h"

#include "platform/path_resolver.h"

#include <chrono>
#include <filesystem>

namespace Tulo {

namespace {

void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutU16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// A PCM "fmt " chunk; block alignment and bytes per second follow from the format.
void AppendFmtChunk(std::string& out, const platform::WaveFormat& format)
{
    // For 16-bit stereo, 2 * 16 / 8 = 4 bytes a frame, so 44100 frames a second make 176400 bytes
    // a second.
    const auto align = static_cast<std::uint16_t>(format.channels * format.bits_per_sample / 8);
    out += "fmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, format.channels);
    PutU32(out, format.samples_per_second);
    PutU32(out, align * format.samples_per_second);
    PutU16(out, align);
    PutU16(out, format.bits_per_sample);
}

// 100 ns steps from 1601 to 1970.
constexpr std::int64_t kFileTimeEpochOffset = 116444736000000000;

}  // namespace

std::string CachedWaveName(const std::string& dataFolder, const std::string& path)
{
    // The length test comes first and makes the two index reads valid.
    if (path.size() <= 2 || path[0] == '\\' || path[0] == '/' || path[1] == ':')
        return {};
    // Separators are unified before the split, so that a ".." between backslashes is found too.
    const std::string normal = platform::normalize_separators(path);
    // A part ".." would put the cache file outside the cache folder.
    std::size_t start = 0;
    while (start <= normal.size()) {
        const std::size_t end = std::min(normal.find('/', start), normal.size());
        // Whole parts are compared: "a/../b" is refused, while "a..b" passes.
        if (normal.compare(start, end - start, "..") == 0)
            return {};
        start = end + 1;
    }
    std::string folder = dataFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return platform::normalize_separators(folder + "cached/" + normal + ".wav");
}

bool GetFileWriteTime(const std::string& name, std::uint64_t* time)
{
    *time = 0;
    const auto found = platform::path_resolver().resolve(name);
    if (!found)
        return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(*found, error))
        return false;
    const auto written = std::filesystem::last_write_time(*found, error);
    if (error)
        return false;
    // Nanoseconds are cut to 100 ns steps before the shift to 1601: one second after 1970 is
    // 10000000 plus the offset.
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    *time = static_cast<std::uint64_t>(since1970.count() / 100 + kFileTimeEpochOffset);
    return true;
}

std::string EncodeCachedWave(const platform::WaveFormat& format, const std::uint8_t* samples, std::uint32_t bytes,
                             const std::string& sourceName, std::uint64_t sourceTime, std::uint8_t key)
{
    // The length field has 16 bits, so a longer name is cut to 65535 bytes and the field still
    // matches the text.
    const auto n = static_cast<std::uint16_t>(sourceName.size() > 0xFFFF ? 0xFFFF : sourceName.size());
    std::string out;
    // 71 is the fixed part: 12 for the RIFF header, 24 for "fmt ", 18 for "dep " without the name,
    // 9 for "xor " and 8 for the "data" header. The RIFF length leaves out its first 8 bytes,
    // hence 63.
    out.reserve(71 + n + bytes);
    out += "RIFF";
    PutU32(out, 63 + n + bytes);  // file length - 8
    out += "WAVE";
    AppendFmtChunk(out, format);
    out += "dep ";
    // The 10 are 2 bytes of name length and 8 of source time.
    PutU32(out, n + 10u);
    PutU16(out, n);
    out.append(sourceName, 0, n);
    PutU32(out, static_cast<std::uint32_t>(sourceTime));
    PutU32(out, static_cast<std::uint32_t>(sourceTime >> 32));
    out += "xor ";
    PutU32(out, 1);
    out += static_cast<char>(key);
    out += "data";
    PutU32(out, bytes);
    for (std::uint32_t i = 0; i < bytes; ++i)
        out += static_cast<char>(samples[i] ^ key);
    return out;
}

std::string EncodePlainWave(const platform::WaveFormat& format, const std::uint8_t* samples, std::uint32_t bytes)
{
    std::string out;
    // 12 + 24 + 8 = 44 header bytes, and 36 once the first 8 are left out.
    out.reserve(44 + bytes);
    out += "RIFF";
    PutU32(out, bytes + 36);
    out += "WAVE";
    AppendFmtChunk(out, format);
    out += "data";
    PutU32(out, bytes);
    out.append(reinterpret_cast<const char*>(samples), bytes);
    return out;
}

}  // namespace Tulo
