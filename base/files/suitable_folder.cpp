/*
 * Walks a fixed list of folders and hands each to a callback until one opens the file. split_path
 * cuts the path once, and the name and extension then go unchanged from folder to folder. With
 * open_rotating as the callback, a folder gets the plain name first and, for a pure write, the
 * numbered names before the next folder is tried.
 */
#include "base/files/suitable_folder.h"

#include "base/abstract_file.h"
#include "base/files/directories.h"
#include "base/files/file_operations.h"
#include "base/log/log.h"
#include "base/process_paths.h"
#include "base/files/special_folders.h"

namespace kovra {

namespace {

constexpr std::size_t kCounterDigits = 6;
constexpr int kUniqueAttempts = 101;

bool ends_with_separator(std::string_view text)
{
    return !text.empty() && (text.back() == '\\' || text.back() == '/');
}

// An empty folder stays empty: adding a slash would turn a relative name into one at the root.
std::string folder_prefix(std::string_view folder)
{
    std::string text(folder);
    if (!text.empty() && !ends_with_separator(text))
        text += '/';
    return text;
}

}  // namespace

void append_counter(std::string& text, std::int32_t counter, bool pad)
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uint32_t value = static_cast<std::uint32_t>(counter);
    std::string digits;
    // Remainders come lowest digit first, so each goes in at the front: 46 gives "a", then "1",
    // hence "1a". Testing at the end lets 0 give "0".
    do {
        digits.insert(digits.begin(), kDigits[value % 36]);
        value /= 36;
    } while (value != 0);
    // Drops digits from the low end. Only negative counters can reach seven digits: -1 is
    // 4294967295, or "1z141z3", and leaves "1z141z".
    digits.resize(std::min(digits.size(), kCounterDigits));
    if (pad && digits.size() < kCounterDigits)
        text.append(kCounterDigits - digits.size(), '0');
    text += digits;
}

bool create_unique_file(AbstractFile& file, std::string_view folder, std::string_view prefix,
                        std::string_view middle, std::int32_t counter_start, bool pad, std::string_view suffix,
                        std::uint32_t mode)
{
    std::string path = folder_prefix(folder);
    path += prefix;
    path += middle;
    const std::size_t stem = path.size();
    for (int attempt = 0; attempt < kUniqueAttempts; ++attempt) {
        if (attempt > 0)
            info_log << "can't create unique file, trying again" << std::endl;
        // Cuts off the counter and suffix of the attempt before.
        path.resize(stem);
        // Added as unsigned, so a start near the largest int32 wraps instead of overflowing a
        // signed value.
        append_counter(path, static_cast<std::int32_t>(static_cast<std::uint32_t>(counter_start) + attempt), pad);
        path += suffix;
        if (file.open(path, mode))
            break;
    }
    return file.is_open();
}

bool open_rotating(AbstractFile& file, std::string_view folder, std::string_view name, std::string_view extension,
                   std::uint32_t mode)
{
    const std::string prefix = folder_prefix(folder);
    const std::string path = prefix + std::string(name) + std::string(extension);
    // Must come before the open, which could otherwise empty the file that is to be kept.
    if ((mode & (AbstractFile::out | AbstractFile::truncate)) && file_exists(path)) {
        const std::string previous = prefix + std::string(name) + ".prev" + std::string(extension);
        delete_file(previous);
        move_file(path, previous);
    }
    if (file.open(path, mode))
        return true;
    // A mode that reads, even one that also writes, ends here: a numbered name would be another
    // file than the one asked for.
    if (mode & AbstractFile::in)
        return false;
    return create_unique_file(file, folder, std::string(name) + "_", {}, 0, true, extension, mode);
}

bool find_suitable_folder(AbstractFile& file, std::string_view path, std::uint32_t mode,
                          const FolderCandidate& try_folder)
{
    if (file.is_open())
        return false;
    const PathParts parts = split_path(path);
    const bool reading = (mode & AbstractFile::in) != 0;
    if (!parts.folder.empty()) {
        if (try_folder(file, parts.folder, parts.name, parts.extension, mode))
            return true;
        if (reading)
            return false;
    }
    if (const std::string program = module_file_path(); !program.empty()) {
        const std::ptrdiff_t separator = find_last_of(program, "\\/");
        // Keeps the separator: "/opt/game/run" gives "/opt/game/".
        const std::string folder = program.substr(0, static_cast<std::size_t>(separator + 1));
        if (try_folder(file, folder, parts.name, parts.extension, mode))
            return true;
        // A read gets past this block only when the program's own path is unknown.
        if (reading)
            return false;
    }
    // A folder of the file's name in the application-data folder; one made by an earlier run
    // serves as well as a new one.
    if (const std::string app_data = application_data_folder(); !app_data.empty()) {
        const std::string folder = folder_prefix(app_data) + std::string(parts.name);
        // The added slash marks the last part as a folder to create rather than a file name.
        if (create_directories(folder + "/") && try_folder(file, folder, parts.name, parts.extension, mode))
            return true;
    }
    if (const std::string temp = temp_folder(); !temp.empty()) {
        if (try_folder(file, temp, parts.name, parts.extension, mode))
            return true;
    }
    return try_folder(file, "./", parts.name, parts.extension, mode);
}

bool open_in_suitable_folder(AbstractFile& file, std::string_view path, std::uint32_t mode)
{
    return find_suitable_folder(file, path, mode, open_rotating);
}

}  // namespace kovra
