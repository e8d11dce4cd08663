#pragma once
// The process's pack-file layer: pack files mapped into memory, offered through the C
// runtime's file operations and the Windows file search. A name no pack holds falls through
// to the disk, but only inside the data folder (and the folders allowed besides it): names
// climbing out with ".." or absolute paths elsewhere are refused. While it lives, the layer
// is the one registered for the foundation (base/files/pak_interface.h).
// AddPack runs at start-up; afterwards the entries are only read. Nothing is locked.

#include "base/files/pak_interface.h"

#include "platform/mapped_file.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tulo {

// What a search reports of one file or folder (the fields of WIN32_FIND_DATA).
struct PakFindData {
    std::uint32_t attributes = 0;      // kFileAttributeDirectory for folders
    std::uint64_t creationTime = 0;    // FILETIME
    std::uint64_t lastAccessTime = 0;
    std::uint64_t lastWriteTime = 0;
    std::uint32_t fileSizeHigh = 0;
    std::uint32_t fileSizeLow = 0;
    std::string fileName;
};

struct PakFindHandle;  // a running search, owned by the layer until CloseEntryFind

class PakInterface final : public kovra::PakInterfaceBase {
public:
    // dataFolder: where relative names lie on disk (the current folder when empty). The user's
    // data home is allowed besides it.
    explicit PakInterface(const std::string& dataFolder = {});
    ~PakInterface() override;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Maps a pack file and adds its entries (later packs replace entries of the same name).
    // A missing, unreadable, damaged or truncated pack adds nothing, is logged naming the
    // file, and gives false. Entries whose names are empty, absolute, carry a drive letter or
    // a ".." folder, or repeat an earlier entry's name in the pack are left out and logged.
    bool AddPack(const std::string& path);
    // The entries left out of the packs added so far, each as "<pack>: <name>: <why>".
    [[nodiscard]] const std::vector<std::string>& RefusedEntries() const { return m_refusedEntries; }
    // Loose files below this folder may be opened too (an absolute path).
    void AllowFolder(const std::string& folder);
    [[nodiscard]] const std::string& DataFolder() const { return m_dataFolder; }

    // In the modes "r", "rb" and "rt" an entry of that name is opened; otherwise, and in
    // every other mode, the loose file (a regular file only). Null when neither exists or the
    // name is refused.
    kovra::PakFile* OpenEntry(const char* name, const char* mode);
    int CloseEntry(kovra::PakFile* file);  // 0
    // origin 0 start, 1 current, 2 end; an entry's position is clamped to 0..size (answer 0).
    int SeekEntry(kovra::PakFile* file, std::int64_t offset, int origin);
    std::int64_t TellEntry(kovra::PakFile* file);
    // Whole elements read (0 when the element size is 0).
    std::size_t ReadEntry(void* buffer, std::size_t elementSize, std::size_t count, kovra::PakFile* file);
    // The next byte (carriage returns skipped), or -1 at the end.
    int GetEntryChar(kovra::PakFile* file);
    // The next 16-bit unit, low byte first (units of 13 skipped), or 0xFFFF at the end.
    int GetEntryWideChar(kovra::PakFile* file);
    // Steps back one byte (not below 0) so that the next read gives it again; returns c.
    int UngetEntryChar(int c, kovra::PakFile* file);
    // Bytes up to and including a line feed, at most size - 1 of them, carriage returns
    // dropped, 0-terminated. Null when at the end before any byte.
    char* GetEntryLine(char* buffer, int size, kovra::PakFile* file);
    bool IsEntryAtEnd(kovra::PakFile* file);
    // An entry of that name, or a loose file the layer may open.
    bool EntryExists(const char* name);

    // Pack entries first (the pattern must hold a '*'), then the disk's files. Null when
    // nothing matches.
    PakFindHandle* FindFirstEntry(const char* pattern, PakFindData* data);
    bool FindNextEntry(PakFindHandle* search, PakFindData* data);
    bool CloseEntryFind(PakFindHandle* search);  // true

    // The foundation's interface, on the operations above.
    kovra::PakFile* open(const char* path, const char* mode) override { return OpenEntry(path, mode); }
    int close(kovra::PakFile* file) override { return CloseEntry(file); }
    int seek(kovra::PakFile* file, std::int64_t offset, int origin) override { return SeekEntry(file, offset, origin); }
    std::int64_t tell(kovra::PakFile* file) override { return TellEntry(file); }
    std::size_t read(void* buffer, std::size_t itemSize, std::size_t count, kovra::PakFile* file) override
    {
        return ReadEntry(buffer, itemSize, count, file);
    }
    int getc(kovra::PakFile* file) override { return GetEntryChar(file); }
    int ungetc(int byte, kovra::PakFile* file) override { return UngetEntryChar(byte, file); }
    bool file_exists(const char* path) override { return EntryExists(path); }

    // The key a name is looked up by: the data folder's prefix removed from an absolute name,
    // separators made one "\", a ".." component removing the folder before it, letters upper-cased.
    [[nodiscard]] std::string NormaliseName(const std::string& name) const;
    // The native path of a loose file the layer may open, or empty when the name is refused.
    [[nodiscard]] std::string LoosePath(const std::string& name) const;

    struct PakCollection;
    struct PakEntry {
        const PakCollection* collection = nullptr;
        std::string name;           // as stored
        std::uint64_t start = 0;    // offset of the data within the pack file
        std::uint64_t size = 0;
        std::uint64_t lastWrite = 0;
    };

private:
    bool PackSearch(PakFindHandle& search, PakFindData* data);
    bool StartDiskSearch(PakFindHandle& search, PakFindData* data);
    bool NextDiskFile(PakFindHandle& search, PakFindData* data);

    std::string m_dataFolder;
    std::vector<std::string> m_allowedFolders;
    std::deque<std::unique_ptr<PakCollection>> m_collections;
    std::map<std::string, PakEntry> m_entries;
    std::vector<std::string> m_refusedEntries;
    bool m_registered = false;
};

}  // namespace Tulo
