/*
 * Splits and joins path texts and forwards questions about the running program to the platform
 * layer. Splitting cuts at the last separator first, then looks for a dot in the remaining name
 * only, so a dot in a folder never starts an extension. The program's base name comes from
 * splitting its own path.
 */
#include "base/process_paths.h"

#include "platform/process_paths.h"
#include "platform/text.h"

namespace kovra {

namespace {
constexpr std::string_view kSeparators = "\\/";
}

std::ptrdiff_t find_last_of(std::string_view text, std::string_view set, std::size_t start)
{
    // The npos default clamps to the whole text; a start of 0 searches nothing and gives -1.
    const std::size_t end = std::min(start, text.size());
    if (end == 0)
        return -1;
    const std::size_t found = text.substr(0, end).find_last_of(set);
    return found == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(found);
}

PathParts split_path(std::string_view path)
{
    PathParts parts;
    parts.name = path;
    if (const std::ptrdiff_t separator = find_last_of(path, kSeparators); separator >= 0) {
        parts.folder = path.substr(0, static_cast<std::size_t>(separator));
        parts.name = path.substr(static_cast<std::size_t>(separator) + 1);
    }
    const std::ptrdiff_t dot = find_last_of(parts.name, ".\\/");
    // Only the last dot counts: "a.tar.gz" gives "a.tar" and ".gz", while ".cfg" gives an empty
    // name and ".cfg".
    if (dot >= 0 && parts.name[static_cast<std::size_t>(dot)] == '.') {
        parts.extension = parts.name.substr(static_cast<std::size_t>(dot));
        parts.name = parts.name.substr(0, static_cast<std::size_t>(dot));
    }
    return parts;
}

std::string join_path(std::string_view folder, std::string_view name, std::string_view extension)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '/';
    path += name;
    path += extension;
    return path;
}

std::string module_file_path()
{
    return platform::executable_path();
}

std::string short_path(std::u16string_view path)
{
    return platform::utf16_to_utf8(path);
}

std::string current_directory()
{
    return platform::current_directory();
}

std::string temp_folder()
{
    return platform::temp_folder();
}

std::string program_base_file_name(std::string_view suffix)
{
    const std::string program = module_file_path();
    // The parts are views into program, so the name is copied out while program lives.
    std::string base = program.empty() ? std::string("_kovra") : std::string(split_path(program).name);
    base += suffix;
    return base;
}

}  // namespace kovra
