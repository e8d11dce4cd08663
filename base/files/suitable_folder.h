#pragma once
// Opening a file (a log, a dump) in the first folder that takes it: the path's own folder,
// the program's folder, a folder of its name in the application-data folder, the temporary
// folder, the current folder. An existing file is kept as "<name>.prev<ext>"; when the name
// itself cannot be opened, numbered names ("game_000000.log" ...) are tried.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kovra {

class AbstractFile;

// Tries to open the file in one folder; true ends the look-up.
using FolderCandidate = std::function<bool(AbstractFile& file, std::string_view folder, std::string_view name,
                                           std::string_view extension, std::uint32_t mode)>;

// Offers the candidate folders in order to try_folder. False at once for an open file; a read
// mode (bit 0x1) stops after the path's folder, or after the program's folder when the path
// has none.
bool find_suitable_folder(AbstractFile& file, std::string_view path, std::uint32_t mode,
                          const FolderCandidate& try_folder);
// find_suitable_folder with open_rotating; true when the file is open.
bool open_in_suitable_folder(AbstractFile& file, std::string_view path, std::uint32_t mode);
// Opens folder/name+extension; with a write (0x2) or truncate (0x10) bit an existing file is
// first renamed to name+".prev"+extension (replacing the older one). A failed write open
// falls back to create_unique_file with the prefix name+"_".
bool open_rotating(AbstractFile& file, std::string_view folder, std::string_view name,
                   std::string_view extension, std::uint32_t mode);
// Opens folder/prefix+middle+counter+suffix for counter = start, start+1 ... (101 tries);
// true when the file is open.
bool create_unique_file(AbstractFile& file, std::string_view folder, std::string_view prefix,
                        std::string_view middle, std::int32_t counter_start, bool pad, std::string_view suffix,
                        std::uint32_t mode);
// Appends the counter in base 36 ("0"-"9", "a"-"z"; negative as unsigned 32-bit), at most its
// first 6 digits, zero-filled to 6 when pad is set: 10 -> "00000a".
void append_counter(std::string& text, std::int32_t counter, bool pad);

}  // namespace kovra
