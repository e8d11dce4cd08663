/*
 * Serves named files to the engine from memory-mapped pack files first and from loose files on
 * disk second. AddPack maps a pack, checks its directory and fills m_entries, which OpenEntry,
 * EntryExists and the pattern search then look up by normalised name; names not found there go
 * through LoosePath, which confines them to the allowed folders. An open file is a PakFileHandle
 * that stands either for a pack entry or for a C file, and the read, seek and character calls
 * branch on that. Pack bytes stay scrambled in the mapping and are XOR-ed as they are read.
 * Handles and entries point into m_entries and m_collections, so the interface must outlive the
 * files opened through it.
 */
#include "framework/pak/pak_interface.h"

#include "framework/pak/pak_format.h"
#include "base/log/log.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/last_error.h"
#include "platform/path_resolver.h"
#include "platform/user_folders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

namespace Tulo {

// Keeps one pack mapped. Entries refer to it by raw pointer and read through its view, so it has
// to live as long as they do; m_collections owns it.
struct PakInterface::PakCollection {
    std::string path;
    platform::MappedFile view;
};

namespace {

// Either entry or file is set, never both. The position counts only for a pack entry, within 0 and
// the entry's size; a loose file keeps its position in the C stream.
struct PakFileHandle {
    const PakInterface::PakEntry* entry = nullptr;  // null for a loose file
    std::int64_t position = 0;
    std::FILE* file = nullptr;
};

// kovra::PakFile is just the outside face of a PakFileHandle, so only pointers that came from
// OpenEntry may be passed in. Null passes through and is tested by the callers.
PakFileHandle* as_handle(kovra::PakFile* file)
{
    return reinterpret_cast<PakFileHandle*>(file);
}

// Changes ASCII letters only and ignores the locale, which keeps lookups in step with the keys
// PakEntryKey builds.
char upper_ascii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upper_ascii(text[i]) != upper_ascii(prefix[i]))
            return false;
    return true;
}

// An absolute folder without "." or ".." components and without a trailing "/".
std::string clean_folder(const std::string& folder)
{
    std::error_code error;
    // An empty folder stands for the current one. The error overload avoids an exception, and on
    // an error the folder is used as given.
    const auto absolute = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    std::string clean = (error ? std::filesystem::path(folder) : absolute).lexically_normal().string();
    // Stops at one character so that the root "/" survives.
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return clean;
}

// Expects both paths already cleaned. The character after the folder must be "/", so "/data" holds
// "/data/a" but not "/database/a"; the folder itself does not count as lying inside.
bool lies_in(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// Gives a FILETIME, or 0 when the time cannot be read. One second after the start of 1970 is
// 10000000 ticks, which gives 116444736010000000.
std::uint64_t file_time_of(const std::string& native)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(native, error);
    if (error)
        return 0;
    const auto since_epoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100;
    return static_cast<std::uint64_t>(ticks + kFileTimeOfUnixEpoch);
}

// Reads the descrambled directory of a mapped pack; every read is checked against the file.
class DirectoryReader {
public:
    DirectoryReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t position() const { return m_position; }
    // Compares against what is left and does not add to the position, so a huge count cannot wrap
    // around. The position never passes the size as long as each read is preceded by this check.
    bool has(std::size_t count) const { return count <= m_size - m_position; }
    // Does no range check of its own; the caller must have asked has() for all the bytes it is
    // about to take. The same goes for number() and text().
    std::uint8_t byte() { return static_cast<std::uint8_t>(m_data[m_position++] ^ kPakKey); }
    // The first byte is the lowest: descrambled bytes 01 02 give 0x0201.
    std::uint64_t number(int bytes)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t{byte()} << (8 * i);
        return value;
    }
    std::string text(std::size_t count)
    {
        std::string out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(static_cast<char>(byte()));
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

struct ParsedEntry {
    std::string name;
    std::uint64_t start;  // relative to the end of the directory
    std::uint32_t size;
    std::uint64_t lastWrite;
};

// The entries of a pack, or an error text when the file is not a sound pack.
std::string parse_directory(const platform::MappedFile& view, std::vector<ParsedEntry>& entries,
                            std::uint64_t& directoryEnd)
{
    DirectoryReader in(view.data(), view.size());
    if (!in.has(8))
        return "too short for a pack file";
    if (in.number(4) != kPakSignature)
        return "not a pack file (wrong signature)";
    if (const auto version = in.number(4); version != kPakVersion)
        return "unsupported pack version " + std::to_string(version);
    // Sums the sizes so far, which is where the next entry's data begins. It is 64 bits wide, so
    // adding 32-bit sizes does not wrap.
    std::uint64_t total = 0;
    for (;;) {
        if (!in.has(1))
            return "the directory has no end";
        const std::uint8_t flags = in.byte();
        // The end marker is a lone flags byte; no name length or other field is read after it.
        if (flags & kPakEndOfDirectory)
            break;
        if (!in.has(1))
            return "the directory is truncated";
        const std::size_t length = in.byte();
        // The 12 bytes are the size (4) and the write time (8) that follow the name, so one check
        // covers all the reads below.
        if (!in.has(length + 12))
            return "the directory is truncated";
        ParsedEntry entry;
        entry.name = in.text(length);
        entry.size = static_cast<std::uint32_t>(in.number(4));
        entry.lastWrite = in.number(8);
        entry.start = total;
        total += entry.size;
        entries.push_back(std::move(entry));
    }
    // Data offsets count from here, so the range check has to wait until the whole directory has
    // been read. The subtraction cannot go below zero, since the reader never passes the end of
    // the view.
    directoryEnd = in.position();
    for (const ParsedEntry& entry : entries)
        if (entry.start + entry.size > view.size() - directoryEnd)
            return "entry \"" + entry.name + "\" lies beyond the end of the file";
    return {};
}

// Why an entry's name is refused, or empty when it is fine. Entries are looked up by the names
// the game uses for its data files, so no entry may stand for a path outside the data folder.
std::string refused_entry_name(const std::string& name)
{
    if (name.empty())
        return "an empty name";
    if (is_separator(name[0]))
        return "an absolute name";
    if (name.size() >= 2 && name[1] == ':')
        return "a drive letter";
    std::size_t start = 0;
    // Compares whole components only: "a\..\b" is refused while "a..b" passes. The loop also runs
    // with start equal to the size, where the component is empty and matches nothing.
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !is_separator(name[end]))
            ++end;
        if (name.compare(start, end - start, "..") == 0)
            return "a \"..\" folder";
        start = end + 1;
    }
    return {};
}

}  // namespace

// State of one pattern search. It runs through the packs first and then, once diskRunning is set,
// through a listing taken from disk.
struct PakFindHandle {
    std::string pattern;      // normalised, for the pack
    std::string diskPattern;  // as given, for the disk
    bool started = false;
    // The last key reported. The pack search resumes after it by value, so no map iterator has to
    // stay valid between calls.
    std::string lastKey;
    // Folder names already met in the packs, so that a folder with many entries is reported at
    // most once.
    std::set<std::string> folders;
    bool diskRunning = false;
    std::string diskFolder;
    std::vector<platform::DirectoryListingEntry> diskEntries;
    std::size_t diskIndex = 0;
};

PakInterface::PakInterface(const std::string& dataFolder)
    : m_dataFolder(clean_folder(dataFolder))
{
    // Loose files may come from the data folder and, where there is one, the user's data home;
    // AllowFolder adds more.
    m_allowedFolders.push_back(m_dataFolder);
    if (const std::string home = platform::user_data_home(); !home.empty())
        m_allowedFolders.push_back(clean_folder(home));
    // Remembered because the destructor may only unregister what was actually registered.
    m_registered = kovra::register_pak_interface(this);
}

PakInterface::~PakInterface()
{
    if (m_registered)
        kovra::unregister_pak_interface(this);
}

void PakInterface::AllowFolder(const std::string& folder)
{
    const std::string native = platform::normalize_separators(folder);
    // A relative folder is ignored without a message, because absolute names in LoosePath are
    // compared with absolute folders.
    if (!native.empty() && native[0] == '/')
        m_allowedFolders.push_back(clean_folder(native));
}

// Both failure returns come before m_entries and m_collections are touched, so a pack that cannot
// be opened or parsed leaves the interface as it was.
bool PakInterface::AddPack(const std::string& path)
{
    std::string native = platform::normalize_separators(path);
    // A relative pack path is taken from the data folder, not from the current directory.
    if (!native.empty() && native[0] != '/')
        native = m_dataFolder + "/" + native;
    native = platform::path_resolver().native(native);

    auto collection = std::make_unique<PakCollection>();
    collection->path = path;
    if (!collection->view.open(native)) {
        kovra::error_log << "cannot open the pack file \"" << path << "\": "
                         << platform::error_text(platform::last_error()) << std::endl;
        return false;
    }
    std::vector<ParsedEntry> parsed;
    std::uint64_t directoryEnd = 0;
    if (const std::string error = parse_directory(collection->view, parsed, directoryEnd); !error.empty()) {
        kovra::error_log << "damaged pack file \"" << path << "\": " << error << std::endl;
        return false;
    }
    // The pointer stays good when the unique_ptr is moved into m_collections below, because the
    // collection itself does not move.
    const PakCollection* owner = collection.get();
    // The pack is also reachable under its own name, as one entry that spans the whole file from
    // offset 0.
    m_entries[NormaliseName(path)] = PakEntry{owner, path, 0, collection->view.size(), 0};
    // A refused entry only loses its name: the data of the others still lies where the
    // directory says.
    std::set<std::string> keys;
    for (ParsedEntry& entry : parsed) {
        std::string why = refused_entry_name(entry.name);
        std::string key = PakEntryKey(entry.name);
        // Within one pack the first entry with a key wins. Keys from earlier packs are not in this
        // set, so the assignment below replaces them and a later pack overrides an earlier one. A
        // name refused already does not claim its key.
        if (why.empty() && !keys.insert(key).second)
            why = "a name an earlier entry has";
        if (!why.empty()) {
            kovra::error_log << "pack file \"" << path << "\": entry \"" << entry.name << "\" refused: " << why
                             << std::endl;
            m_refusedEntries.push_back(path + ": " + entry.name + ": " + why);
            continue;
        }
        // Turns the start into an offset from the beginning of the file. With a directory ending
        // at byte 40 and entries of 10 and 5 bytes, the starts 0 and 10 become 40 and 50.
        m_entries[key] = PakEntry{owner, std::move(entry.name), directoryEnd + entry.start, entry.size, entry.lastWrite};
    }
    m_collections.push_back(std::move(collection));
    return true;
}

// Builds the key that lookups use. It has to agree with PakEntryKey on upper case and single "\"
// separators, or entries stored by AddPack would not be found.
std::string PakInterface::NormaliseName(const std::string& name) const
{
    std::string_view rest = name;
    // An absolute name inside the data folder is cut down to its relative part, so it finds the
    // same pack entry as the relative name does. Letter case is ignored in this comparison.
    if (!rest.empty() && rest[0] == '/' && starts_with_ignoring_case(rest, m_dataFolder + "/"))
        rest.remove_prefix(m_dataFolder.size() + 1);
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (is_separator(c)) {
            if (out.empty() || out.back() != '\\')
                out.push_back('\\');
            continue;
        }
        const bool parent = c == '.' && i + 1 < rest.size() && rest[i + 1] == '.' &&
                            (i + 2 == rest.size() || is_separator(rest[i + 2]));
        // Counts as a parent step only at the start of a component that has a folder before it.
        // For "a/b/../c" the output "A\B\" shrinks to "A\", the separator after the dots is
        // skipped, and the result is "A\C". A ".." at the very start is copied like other text.
        if (parent && !out.empty() && out.back() == '\\') {
            out.pop_back();  // drop the folder before ".."
            const std::size_t cut = out.rfind('\\');
            out.resize(cut == std::string::npos ? 0 : cut + 1);
            ++i;
            while (i + 1 < rest.size() && is_separator(rest[i + 1]))
                ++i;
            continue;
        }
        out.push_back(upper_ascii(c));
    }
    return out;
}

// Maps a requested name to a path on disk, or to an empty string when it is refused. Callers have
// to treat empty as "not allowed" and not pass it on as a path.
std::string PakInterface::LoosePath(const std::string& name) const
{
    std::string path = platform::normalize_separators(name);
    if (path.empty() || (path.size() >= 2 && path[1] == ':'))
        return {};  // no drive letters here
    if (path[0] == '/') {
        // Cleaned before the comparison, so "/data/../etc/x" is judged as "/etc/x" and not by its
        // first letters.
        path = clean_folder(path);
        const bool allowed = std::any_of(m_allowedFolders.begin(), m_allowedFolders.end(),
                                         [&](const std::string& folder) { return lies_in(path, folder); });
        return allowed ? platform::path_resolver().native(path) : std::string();
    }
    std::vector<std::string_view> parts;
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t cut = rest.find('/');
        const std::string_view part = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (part.empty() || part == ".")
            continue;
        // Each ".." takes back one kept component: "a/../b" becomes "b", while "a/../../b" finds
        // nothing left to take back and is refused.
        if (part == "..") {
            if (parts.empty())
                return {};  // climbs out of the data folder
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // A name such as "." or "a/.." would mean the data folder itself, which is not a file to open.
    if (parts.empty())
        return {};
    std::string joined = m_dataFolder;
    for (const std::string_view part : parts) {
        if (joined.back() != '/')
            joined.push_back('/');
        joined += part;
    }
    return platform::path_resolver().native(joined);
}

kovra::PakFile* PakInterface::OpenEntry(const char* name, const char* mode)
{
    if (!name || !mode)
        return nullptr;
    const std::string_view m = mode;
    // Only plain read modes look in the packs, which are read-only. Anything else, "r+" included,
    // goes straight to the disk. When a name exists in both places, the pack wins for reading.
    if (m == "r" || m == "rb" || m == "rt") {
        // The handle keeps a pointer to the element in m_entries and copies no data, so opening an
        // entry costs little and CloseEntry has no entry data to free.
        if (const auto found = m_entries.find(NormaliseName(name)); found != m_entries.end())
            return reinterpret_cast<kovra::PakFile*>(new PakFileHandle{&found->second, 0, nullptr});
    }
    const std::string loose = LoosePath(name);
    if (loose.empty()) {
        kovra::warning_log << "refused to open \"" << name << "\": outside the data folder" << std::endl;
        platform::set_last_error(EACCES);
        return nullptr;
    }
    // Regular files only: the C library would open a folder and fail every read, and block on
    // a named pipe.
    std::FILE* file = platform::open_c_file(loose, mode);
    if (!file)
        return nullptr;
    return reinterpret_cast<kovra::PakFile*>(new PakFileHandle{nullptr, 0, file});
}

int PakInterface::CloseEntry(kovra::PakFile* file)
{
    PakFileHandle* handle = as_handle(file);
    if (!handle)
        return 0;
    if (handle->file)
        std::fclose(handle->file);
    delete handle;
    return 0;
}

int PakInterface::SeekEntry(kovra::PakFile* file, std::int64_t offset, int origin)
{
    PakFileHandle* handle = as_handle(file);
    if (!handle)
        return -1;
    if (!handle->entry)
        return fseeko(handle->file, static_cast<off_t>(offset), origin);
    const auto size = static_cast<std::int64_t>(handle->entry->size);
    std::int64_t position = handle->position;
    if (origin == 0)
        position = offset;
    else if (origin == 1)
        position = position + offset;
    else if (origin == 2)
        position = size + offset;
    // Seeking past either end stops there: in a 100-byte entry, -10 from the end gives 90 and 500
    // from the start gives 100. ReadEntry relies on this range when it subtracts the position from
    // the size. An unknown origin leaves the position alone.
    handle->position = std::clamp<std::int64_t>(position, 0, size);
    return 0;
}

std::int64_t PakInterface::TellEntry(kovra::PakFile* file)
{
    PakFileHandle* handle = as_handle(file);
    if (!handle)
        return -1;
    // For an entry this counts from the entry's own start, not from the start of the pack.
    return handle->entry ? handle->position : ftello(handle->file);
}

std::size_t PakInterface::ReadEntry(void* buffer, std::size_t elementSize, std::size_t count, kovra::PakFile* file)
{
    PakFileHandle* handle = as_handle(file);
    if (!handle || !buffer || elementSize == 0 || count == 0)
        return 0;
    if (!handle->entry)
        return std::fread(buffer, elementSize, count, handle->file);
    // A product too large for size_t is capped and does not wrap to a small number; the bytes left
    // in the entry then set the real limit.
    const std::uint64_t wanted = count > SIZE_MAX / elementSize ? SIZE_MAX : elementSize * count;
    const std::uint64_t left = handle->entry->size - static_cast<std::uint64_t>(handle->position);
    const auto n = static_cast<std::size_t>(std::min(wanted, left));
    const std::uint8_t* source =
        handle->entry->collection->view.data() + handle->entry->start + static_cast<std::uint64_t>(handle->position);
    auto* target = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < n; ++i)
        target[i] = static_cast<std::uint8_t>(source[i] ^ kPakKey);
    handle->position += static_cast<std::int64_t>(n);
    // Counts whole elements only, like fread. Asking for five 4-byte elements with 10 bytes left
    // copies and consumes all 10 bytes but returns 2.
    return n / elementSize;
}

namespace {
// The next byte of an entry (descrambled) or of a loose file; -1 at the end.
int raw_byte(PakFileHandle& handle)
{
    if (!handle.entry)
        return std::fgetc(handle.file);
    if (static_cast<std::uint64_t>(handle.position) >= handle.entry->size)
        return -1;
    const std::uint8_t* data = handle.entry->collection->view.data() + handle.entry->start;
    return data[handle.position++] ^ kPakKey;
}
}  // namespace

int PakInterface::GetEntryChar(kovra::PakFile* file)
{
    PakFileHandle* handle = as_handle(file);
    if (!handle)
        return -1;
    for (;;) {
        const int c = raw_byte(*handle);
        // Carriage returns are dropped, so "\r\n" reads as a single "\n" from packs and loose
        // files alike.
        if (c != 13)
            return c;
    }
}

int PakInterface::GetEntryWideChar(kovra::PakFile* file)
{
    PakFileHandle* handle = as_handle(file);
    if (!handle)
        return 0xFFFF;
    for (;;) {
        // A single leftover byte in an entry is no full character, so this reports the end without
        // consuming it.
        if (handle->entry && handle->entry->size - static_cast<std::uint64_t>(handle->position) < 2)
            return 0xFFFF;
        const int low = raw_byte(*handle);
        const int high = low < 0 ? -1 : raw_byte(*handle);
        if (high < 0)
            return 0xFFFF;
        // Characters are stored low byte first: 41 00 gives 0x0041. The carriage return is tested
        // on the joined unit, because a 0D byte may be half of another character.
        const int unit = low | (high << 8);
        if (unit != 13)
            return unit;
    }
}

// Steps back one byte and stores nothing: the next read returns the byte in the file, and c serves
// only as the return value. At the start of an entry the position stays at 0.
int PakInterface::UngetEntryChar(int c, kovra::PakFile* file)
{
    PakFileHandle* handle = as_handle(file);
    if (!handle || c == -1)
        return -1;  // as the C library: the end cannot be pushed back
    if (!handle->entry)
        return fseeko(handle->file, -1, SEEK_CUR) == 0 ? c : -1;
    handle->position = std::max<std::int64_t>(handle->position - 1, 0);
    return c;
}

// Like fgets, it keeps the line feed and leaves room for the terminator, but drops carriage
// returns without counting them. With size 4, "ab\r\n" fills the buffer as "ab\n".
char* PakInterface::GetEntryLine(char* buffer, int size, kovra::PakFile* file)
{
    PakFileHandle* handle = as_handle(file);
    if (!handle || !buffer || size <= 0 || IsEntryAtEnd(file))
        return nullptr;
    int stored = 0;
    bool any = false;
    while (stored < size - 1) {
        const int c = raw_byte(*handle);
        if (c < 0)
            break;
        any = true;
        if (c == 13)
            continue;
        buffer[stored++] = static_cast<char>(c);
        if (c == 10)
            break;
    }
    // A loose file may reach its end only at the first read here, after the test at the top has
    // passed; then nothing was read and the answer is null. With size 1 no byte is tried, so an
    // empty string is returned instead.
    if (!any && size > 1)
        return nullptr;
    buffer[stored] = '\0';
    return buffer;
}

bool PakInterface::IsEntryAtEnd(kovra::PakFile* file)
{
    PakFileHandle* handle = as_handle(file);
    if (!handle)
        return true;
    // feof turns true only after a read has run into the end, whereas a pack entry reports its end
    // as soon as the position reaches the size.
    if (!handle->entry)
        return std::feof(handle->file) != 0;
    return static_cast<std::uint64_t>(handle->position) >= handle->entry->size;
}

bool PakInterface::EntryExists(const char* name)
{
    if (!name)
        return false;
    if (m_entries.count(NormaliseName(name)))
        return true;
    const std::string loose = LoosePath(name);
    std::error_code error;
    // Folders on disk count as existing too. The error overload gives false where the other one
    // would throw.
    return !loose.empty() && std::filesystem::exists(loose, error);
}

PakFindHandle* PakInterface::FindFirstEntry(const char* pattern, PakFindData* data)
{
    if (!pattern || !data)
        return nullptr;
    auto search = std::make_unique<PakFindHandle>();
    search->pattern = NormaliseName(pattern);
    search->diskPattern = pattern;
    // Packs are searched before the disk. On success the caller owns the search and ends it with
    // CloseEntryFind; on failure it is freed here.
    if (PackSearch(*search, data) || StartDiskSearch(*search, data))
        return search.release();
    return nullptr;
}

bool PakInterface::FindNextEntry(PakFindHandle* search, PakFindData* data)
{
    if (!search || !data)
        return false;
    // Once the disk listing has begun the packs are not searched again, or a finished pack search
    // would start the listing over.
    if (search->diskRunning)
        return NextDiskFile(*search, data);
    return PackSearch(*search, data) || StartDiskSearch(*search, data);
}

bool PakInterface::CloseEntryFind(PakFindHandle* search)
{
    delete search;
    return true;
}

// Splits the pattern at its first star. For "SOUNDS\*.*" and the keys "SOUNDS\A\1.OGG",
// "SOUNDS\A\2.OGG" and "SOUNDS\B.OGG" it reports the folder "A" once, then "B.OGG".
bool PakInterface::PackSearch(PakFindHandle& search, PakFindData* data)
{
    const std::size_t star = search.pattern.find('*');
    if (star == std::string::npos)
        return false;  // the pack is searched with patterns only
    const std::string_view prefix = std::string_view(search.pattern).substr(0, star);
    const std::string_view suffix = std::string_view(search.pattern).substr(star + 1);
    // The first call starts at the first key not below the prefix, later calls just after the last
    // one reported. This works because the map is ordered.
    auto it = search.started ? m_entries.upper_bound(search.lastKey) : m_entries.lower_bound(std::string(prefix));
    for (; it != m_entries.end(); ++it) {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0)
            break;  // keys with the prefix are all together
        std::string candidate = key.substr(prefix.size());
        std::uint32_t attributes = 0;
        // A separator after the prefix means the entry lies deeper, so only the folder's name is
        // reported.
        if (const std::size_t cut = candidate.find('\\'); cut != std::string::npos) {
            candidate.resize(cut);
            if (!search.folders.insert(candidate).second)
                continue;
            attributes = kFileAttributeDirectory;
        }
        // An empty suffix or ".*" accepts each name, including names without a dot; other suffixes
        // must occur in the name. Folder names go through the same test.
        if (!suffix.empty() && suffix != ".*" && candidate.find(suffix) == std::string::npos)
            continue;
        const PakEntry& entry = it->second;
        *data = PakFindData{attributes, entry.lastWrite, entry.lastWrite, entry.lastWrite,
                            0, static_cast<std::uint32_t>(entry.size), candidate};
        search.lastKey = key;
        search.started = true;
        return true;
    }
    return false;
}

bool PakInterface::StartDiskSearch(PakFindHandle& search, PakFindData* data)
{
    const std::string pattern = platform::normalize_separators(search.diskPattern);
    const std::size_t cut = pattern.rfind('/');
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut);
    const std::string names = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    search.diskFolder = folder.empty() ? m_dataFolder : (cut == 0 ? LoosePath("/") : LoosePath(folder));
    // Set even when the listing turns out empty or refused, so later calls go on to NextDiskFile
    // and simply find nothing.
    search.diskRunning = true;
    search.diskIndex = 0;
    if (search.diskFolder.empty() || names.empty() ||
        !platform::list_directory(search.diskFolder, names, search.diskEntries))
        search.diskEntries.clear();
    return NextDiskFile(search, data);
}

bool PakInterface::NextDiskFile(PakFindHandle& search, PakFindData* data)
{
    // Once the listing is used up, further calls keep returning false.
    if (search.diskIndex >= search.diskEntries.size())
        return false;
    const auto& entry = search.diskEntries[search.diskIndex++];
    const std::string native = search.diskFolder + "/" + entry.name;
    const bool folder = entry.attributes & platform::DirectoryListingEntry::directory;
    std::error_code error;
    // Folders are not asked for a size, and a file whose size cannot be read is still reported,
    // with size 0. The size goes out as two 32-bit halves: 5368709120 bytes become 1 and
    // 1073741824.
    const std::uint64_t size = folder ? 0 : std::filesystem::file_size(native, error);
    const std::uint64_t time = file_time_of(native);
    *data = PakFindData{folder ? kFileAttributeDirectory : kFileAttributeArchive, time, time, time,
                        static_cast<std::uint32_t>((error ? 0 : size) >> 32),
                        static_cast<std::uint32_t>(error ? 0 : size), entry.name};
    return true;
}

}  // namespace Tulo
