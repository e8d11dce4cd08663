/*
 * Collects named blocks of bytes in memory and turns them into one scrambled pack image. Add,
 * which AddFolder also goes through, keeps the limits the layout sets, so Build can narrow lengths
 * without checking them. Build writes signature, version and directory first and all the data
 * after them, both in the order of adding, because the directory records sizes but no offsets.
 */
#include "framework/pak/pak_writer.h"

#include "framework/pak/pak_format.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Tulo {

namespace {
void put_u32(std::string& out, std::uint32_t value)
{
    // Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(value >> shift));
}

void put_u64(std::string& out, std::uint64_t value)
{
    put_u32(out, static_cast<std::uint32_t>(value));
    put_u32(out, static_cast<std::uint32_t>(value >> 32));
}

std::uint64_t file_time_of(const std::filesystem::path& file)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error)
        return 0;
    const auto since_epoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
    // FILETIME counts steps of 100 nanoseconds, but from 1601 and not from 1970, hence the
    // constant added below.
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100;
    return static_cast<std::uint64_t>(ticks + kFileTimeOfUnixEpoch);
}
}  // namespace

bool PakWriter::Add(const std::string& name, std::string bytes, std::uint64_t lastWrite)
{
    const std::string key = PakEntryKey(name);
    // The directory holds a name's length in one byte and the data's size in four.
    if (key.empty() || key.size() > 255 || bytes.size() > 0xFFFFFFFFu)
        return false;
    if (std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == key; }))
        return false;
    m_entries.push_back({key, std::move(bytes), lastWrite});
    return true;
}

std::string PakWriter::Build() const
{
    std::string out;
    put_u32(out, kPakSignature);
    put_u32(out, kPakVersion);
    for (const Entry& entry : m_entries) {
        // The flag byte: 0 announces an entry, and the end mark stands in its place after the last
        // one.
        out.push_back(0);
        out.push_back(static_cast<char>(entry.name.size()));
        out += entry.name;
        put_u32(out, static_cast<std::uint32_t>(entry.bytes.size()));
        put_u64(out, entry.lastWrite);
    }
    out.push_back(static_cast<char>(kPakEndOfDirectory));
    for (const Entry& entry : m_entries)
        out += entry.bytes;
    // Header, directory and data are scrambled alike, so this comes after everything is appended.
    for (char& c : out)
        c = static_cast<char>(c ^ kPakKey);
    return out;
}

bool PakWriter::AddFolder(const std::string& folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(it->path());
    if (error)
        return false;
    // Directory iteration promises no order; sorting gives the same files the same places in the
    // pack.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof())
            return false;
        if (!Add(std::filesystem::relative(file, folder).string(), std::move(bytes), file_time_of(file)))
            return false;
    }
    return true;
}

}  // namespace Tulo
