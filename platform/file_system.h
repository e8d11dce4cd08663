#pragma once
// File and folder operations by path, as the foundation's file functions need them. Every
// path goes through the path resolver; failures return false and keep errno as the thread's
// last error.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file or folder of that name exists (symbolic links count as themselves).
[[nodiscard]] bool exists(std::string_view path);
[[nodiscard]] bool is_directory(std::string_view path);
[[nodiscard]] bool is_symbolic_link(std::string_view path);

// What stands at a path, asked without opening it (symbolic links followed). Data and saves
// are only read from regular files: opening a named pipe blocks until a writer comes.
enum class FileKind { missing, regular, directory, named_pipe, device, socket, unknown };
// unknown: the path could not be looked at (the last error tells why).
[[nodiscard]] FileKind file_kind(std::string_view path);
// "a folder", "a named pipe", ... for messages; empty for missing and regular.
[[nodiscard]] const char* file_kind_text(FileKind kind);
// Deletes a file (or a symbolic link); folders are refused.
[[nodiscard]] bool remove_file(std::string_view path);
// Renames a file or folder. An existing target file is replaced (atomically, by rename(2));
// a file on another file system is copied and then deleted.
[[nodiscard]] bool move(std::string_view from, std::string_view to);
// Writes a folder's entries (a rename into it, a new file) to the disk, so that they outlive a
// power cut. Folders that cannot be synced (some file systems) count as done.
[[nodiscard]] bool sync_directory(std::string_view path);
// Copies a regular file's bytes and permission bits (anything else: EISDIR or EINVAL); with
// fail_if_exists an existing target is refused.
[[nodiscard]] bool copy_file(std::string_view from, std::string_view to, bool fail_if_exists);
// Creates one folder; its parent must exist. An existing one is refused (EEXIST).
[[nodiscard]] bool make_directory(std::string_view path);
// Removes an empty folder.
[[nodiscard]] bool remove_directory(std::string_view path);
// The user may not write to it (the nearest thing to a read-only attribute).
[[nodiscard]] bool is_read_only(std::string_view path);
// Gives the user write permission (clearing "read-only").
[[nodiscard]] bool make_writable(std::string_view path);

// One entry of a folder listing.
struct DirectoryListingEntry {
    static constexpr std::uint32_t file = 0x1, hidden = 0x2, read_only = 0x4, directory = 0x8;
    static constexpr std::uint32_t symbolic_link = 0x100;  // the other bits describe its target
    std::string name;
    std::uint32_t attributes = 0;
};

// The entries of `folder` whose names match `pattern` ("*" any run, "?" one character, letter
// case ignored, "*.*" every name), "." and ".." included, sorted by name. False when the
// folder cannot be read.
[[nodiscard]] bool list_directory(std::string_view folder, std::string_view pattern,
                                  std::vector<DirectoryListingEntry>& entries);
// The wildcard test used by list_directory.
[[nodiscard]] bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace platform
